#pragma once
// The IMD disc image format: an ASCII header ended by 0x1A, then one record
// per formatted track side: mode (transfer rate and encoding), cylinder, head
// with two flag bits, sector count, size code, the sector numbering map, the
// optional cylinder and head maps, and a data record per sector (absent,
// whole, or compressed to one repeated byte). Unformatted track sides have no
// record. Only the MFM modes at 250 kbps (double density) and 500 kbps (high
// density) are read; an image with anything else is refused.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DiscMedium.h"

namespace sector {

struct ImageSector {
  SectorId id;
  std::string bytes;      // empty: the sector's data could not be read when the image was made
  bool dataError = false;
  bool deleted = false;   // written with a deleted-data mark
};

struct ImageTrack {
  Density density = Density::Double;
  uint8_t sizeCode = 2;
  std::vector<ImageSector> sectors;  // in the order they pass the head
};

using TrackKey = std::pair<uint8_t, uint8_t>;  // cylinder, head

struct ImdImage {
  std::string comment;  // the header line and comment, without the 0x1A
  std::map<TrackKey, ImageTrack> tracks;
};

// The image in `bytes`, or nothing when they are not an IMD image this codec
// reads (bad header, a truncated record, an unknown mode or size code).
std::optional<ImdImage> ParseImd(const std::string& bytes);
// The image's bytes; whole sectors of one repeated byte are stored compressed.
std::string SerializeImd(const ImdImage& image);
// A header line for a new image.
std::string NewImdComment();

}  // namespace sector
