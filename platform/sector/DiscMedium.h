#pragma once
// A floppy disc as the controller sees it: track sides of sectors, each
// formatted at a density with a size code and a sector ID. A medium is a disc
// image (IMD or flat) or a real drive; the sector controller and the floppy
// library reach the disc of one drive through the same medium object.
//
// Media are not thread-safe; one caller at a time uses a drive.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sector {

enum class Density : uint8_t { Double, High };  // 250 kbps and 500 kbps MFM

inline constexpr uint8_t kFormatFillByte = 0xE5;

// Bytes of a sector of size code n (0 = 128 ... 3 = 1024); 0 for a code
// the controller cannot write.
inline int SectorBytesOfSizeCode(uint8_t sizeCode) { return sizeCode <= 3 ? 128 << sizeCode : 0; }

enum class MediumStatus : uint8_t {
  Done,
  NotReady,        // no disc (the image or the device cannot be opened)
  NoSuchSector,    // not on the track, wrong size code or density, or the track is unformatted
  DataError,       // the sector is there but its data cannot be read
  WriteProtected,
  LayoutUnfit,     // a track layout that does not fit on the medium
  Failed,          // any other transfer failure
};

struct SectorId {
  uint8_t cylinder = 0;
  uint8_t head = 0;
  uint8_t sector = 1;
  uint8_t sizeCode = 2;
};

// A track side as formatted: its density, size code and sector IDs in the
// order they pass the head (the interleave).
struct TrackLayout {
  Density density = Density::Double;
  uint8_t sizeCode = 2;
  std::vector<SectorId> ids;
};

struct SectorRequest {
  uint8_t cylinder = 0;
  uint8_t head = 0;
  uint8_t sector = 1;
  uint8_t sizeCode = 2;
  Density density = Density::Double;
};

class DiscMedium {
 public:
  virtual ~DiscMedium() = default;
  // Reads the sector with ID `request.sector` on the track side into `bytes`
  // (its full size); fails as a controller does when the track does not
  // hold it with that size code at that density.
  virtual MediumStatus ReadSector(const SectorRequest& request, std::string& bytes) = 0;
  // Writes the first bytes of `bytes` (at least the sector's size) into it.
  virtual MediumStatus WriteSector(const SectorRequest& request, const std::string& bytes) = 0;
  // Formats a track side with `ids` at `density`, every sector filled with
  // `fill`; refuses a layout the medium cannot hold.
  virtual MediumStatus FormatTrack(uint8_t cylinder, uint8_t head, Density density, uint8_t sizeCode,
                                   const std::vector<SectorId>& ids, uint8_t fill = kFormatFillByte) = 0;
  // The layout of a track side as formatted, if it is formatted (what a
  // drive's own driver finds when it looks at the disc).
  virtual std::optional<TrackLayout> LayoutOf(uint8_t cylinder, uint8_t head) = 0;
  // Writes what is pending to the image, durably (the file's data and the
  // folder entry are on the disc when it returns Done); a drive has nothing
  // pending. After a failure the medium shows the image as the file holds it.
  virtual MediumStatus Flush() = 0;
  // Drops what is pending, so a call that failed leaves the image as it was.
  virtual void Discard() {}
  // Why the last Flush failed, for the caller's diagnostics.
  virtual std::string FailureText() const { return {}; }
  // Takes an exclusive lock on the disc (the image or the drive) that other
  // processes honour, waiting at most `waitSeconds`; false when another
  // holder kept it all that time. Locks nest within a process. A disc that
  // cannot be opened at all needs no lock: the calls fail on their own.
  virtual bool Lock(double /*waitSeconds*/) { return true; }
  virtual void Unlock() {}
  // A real drive: its heads and motor need time to settle after the
  // controller's tables change.
  virtual bool IsPhysicalDrive() const = 0;
  // The disc may have been changed from outside since the last access (a
  // new call of the disc routines begins): the next access looks again.
  virtual void Revalidate() {}
};

// Bytes per track side the controller can put on a disc at a density,
// counting each sector's gaps and address marks; a layout beyond it does not fit.
bool LayoutFits(Density density, uint8_t sizeCode, size_t sectorCount);

}  // namespace sector
