/*
 * Converts between the bytes of an IMD file and a map of tracks keyed by cylinder and head.
 * Parsing keeps the text before the end mark, then moves one shared read position through track
 * records and the sector records inside them; a failure at any depth gives up the whole image, so
 * no partly read disc comes out. Serializing walks the map, so tracks are written by cylinder and
 * then head, whatever order they were read in.
 */
#include "ImdImage.h"

#include <ctime>

namespace sector {

namespace {

constexpr char kCommentEnd = 0x1A;
constexpr uint8_t kModeMfm500 = 3;
constexpr uint8_t kModeMfm250 = 5;
constexpr uint8_t kCylinderMapFlag = 0x80;
constexpr uint8_t kHeadMapFlag = 0x40;
constexpr uint8_t kHeadBits = 0x01;
constexpr uint8_t kMaxSizeCode = 3;

// From 1 upwards the values pair up: an odd one is followed by the whole sector, the even one
// after it by a single fill byte. A deleted sector is thus 3 when whole and 4 when compressed.
enum DataRecord : uint8_t {
  kUnavailable = 0,
  kNormal = 1,
  kCompressed = 2,
  kDeleted = 3,
  kCompressedDeleted = 4,
  kError = 5,
  kCompressedError = 6,
  kDeletedError = 7,
  kCompressedDeletedError = 8,
};

// Keeps a reference to the string, which must outlive the reader. The start position must not lie
// beyond the end, since Bytes subtracts it from the size.
class Reader {
 public:
  explicit Reader(const std::string& bytes, size_t at) : bytes_(bytes), at_(at) {}
  bool AtEnd() const { return at_ >= bytes_.size(); }
  std::optional<uint8_t> Byte() {
    if (at_ >= bytes_.size()) return std::nullopt;
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  std::optional<std::string> Bytes(size_t count) {
    // A request for more than is left takes nothing and leaves the position where it was.
    if (bytes_.size() - at_ < count) return std::nullopt;
    std::string out = bytes_.substr(at_, count);
    at_ += count;
    return out;
  }

 private:
  const std::string& bytes_;
  size_t at_;
};

bool ReadSectorData(Reader& in, size_t size, ImageSector& sector) {
  std::optional<uint8_t> record = in.Byte();
  if (!record || *record > kCompressedDeletedError) return false;
  // The sector stays in the track with its ID but empty bytes, which WriteSectorData turns back
  // into this record.
  if (*record == kUnavailable) return true;
  bool compressed = *record % 2 == 0;
  // Deleted covers 3, 4, 7 and 8; a data error covers 5 to 8, so 7 and 8 set both flags.
  sector.deleted = *record == kDeleted || *record == kCompressedDeleted || *record >= kDeletedError;
  sector.dataError = *record >= kError;
  if (compressed) {
    std::optional<uint8_t> fill = in.Byte();
    if (!fill) return false;
    sector.bytes.assign(size, static_cast<char>(*fill));
    return true;
  }
  std::optional<std::string> data = in.Bytes(size);
  if (!data) return false;
  sector.bytes = std::move(*data);
  return true;
}

bool ReadTrack(Reader& in, ImdImage& image) {
  // The five reads run in the order written. Once the bytes run out each further read yields
  // nothing, so testing the last one proves all five are present.
  auto mode = in.Byte(), cylinder = in.Byte(), head = in.Byte(), count = in.Byte(), sizeCode = in.Byte();
  if (!sizeCode) return false;
  if (*mode != kModeMfm250 && *mode != kModeMfm500) return false;
  // A head byte of 0x81 is side 1 with a cylinder map; 0x02 has a bit outside the flags and the
  // side, and is refused.
  if (*sizeCode > kMaxSizeCode || (*head & ~(kCylinderMapFlag | kHeadMapFlag | kHeadBits)) != 0) return false;
  ImageTrack track;
  track.density = *mode == kModeMfm250 ? Density::Double : Density::High;
  track.sizeCode = *sizeCode;
  uint8_t side = *head & kHeadBits;
  std::optional<std::string> numbers = in.Bytes(*count);
  if (!numbers) return false;
  // Without a map every sector takes the track's own cylinder and side. A map replaces these
  // defaults, and a truncated one leaves nothing, which the check below refuses.
  std::optional<std::string> cylinders = std::string(*count, static_cast<char>(*cylinder));
  std::optional<std::string> heads = std::string(*count, static_cast<char>(side));
  if (*head & kCylinderMapFlag) cylinders = in.Bytes(*count);
  if (*head & kHeadMapFlag) heads = in.Bytes(*count);
  if (!cylinders || !heads) return false;
  size_t size = static_cast<size_t>(SectorBytesOfSizeCode(*sizeCode));
  for (size_t i = 0; i < *count; ++i) {
    ImageSector sector;
    sector.id = {static_cast<uint8_t>((*cylinders)[i]), static_cast<uint8_t>((*heads)[i]),
                 static_cast<uint8_t>((*numbers)[i]), *sizeCode};
    if (!ReadSectorData(in, size, sector)) return false;
    track.sectors.push_back(std::move(sector));
  }
  // A second record for the same track side would hide the first: refused.
  return image.tracks.emplace(TrackKey{*cylinder, side}, std::move(track)).second;
}

bool AllOneByte(const std::string& bytes) {
  return !bytes.empty() && bytes.find_first_not_of(bytes[0]) == std::string::npos;
}

void WriteSectorData(const ImageSector& sector, std::string& out) {
  if (sector.bytes.empty()) {
    out += static_cast<char>(kUnavailable);
    return;
  }
  // The uncompressed record is chosen first; adding 1 gives its compressed partner, so a deleted
  // sector with an error becomes 7, or 8 when its bytes are all alike.
  uint8_t record = sector.dataError ? (sector.deleted ? kDeletedError : kError) : (sector.deleted ? kDeleted : kNormal);
  if (AllOneByte(sector.bytes)) {
    out += static_cast<char>(record + 1);
    out += sector.bytes[0];
  } else {
    out += static_cast<char>(record);
    out += sector.bytes;
  }
}

void WriteTrack(const TrackKey& key, const ImageTrack& track, std::string& out) {
  // A map is written only if some sector's ID differs from the track's key, because ReadTrack
  // fills in the key's values when the flag is clear.
  bool cylinderMap = false, headMap = false;
  for (const ImageSector& s : track.sectors) {
    cylinderMap |= s.id.cylinder != key.first;
    headMap |= s.id.head != key.second;
  }
  out += static_cast<char>(track.density == Density::Double ? kModeMfm250 : kModeMfm500);
  out += static_cast<char>(key.first);
  out += static_cast<char>(key.second | (cylinderMap ? kCylinderMapFlag : 0) | (headMap ? kHeadMapFlag : 0));
  out += static_cast<char>(track.sectors.size());
  out += static_cast<char>(track.sizeCode);
  for (const ImageSector& s : track.sectors) out += static_cast<char>(s.id.sector);
  if (cylinderMap)
    for (const ImageSector& s : track.sectors) out += static_cast<char>(s.id.cylinder);
  if (headMap)
    for (const ImageSector& s : track.sectors) out += static_cast<char>(s.id.head);
  for (const ImageSector& s : track.sectors) WriteSectorData(s, out);
}

}  // namespace

std::optional<ImdImage> ParseImd(const std::string& bytes) {
  if (bytes.compare(0, 4, "IMD ") != 0) return std::nullopt;
  // The first end mark closes the comment; the same byte later on is ordinary track data.
  size_t end = bytes.find(kCommentEnd);
  if (end == std::string::npos) return std::nullopt;
  ImdImage image;
  image.comment = bytes.substr(0, end);
  Reader in(bytes, end + 1);
  // A file that ends right after the header is a valid image without tracks, but leftover bytes
  // must form a complete track record.
  while (!in.AtEnd())
    if (!ReadTrack(in, image)) return std::nullopt;
  return image;
}

std::string SerializeImd(const ImdImage& image) {
  size_t estimate = image.comment.size() + 1;
  for (const auto& [key, track] : image.tracks)
    for (const ImageSector& s : track.sectors) estimate += 4 + s.bytes.size();
  std::string out;
  out.reserve(estimate);
  // The comment must begin with "IMD " and hold no 0x1A, or ParseImd would refuse the result or
  // cut the comment short.
  out += image.comment;
  out += kCommentEnd;
  for (const auto& [key, track] : image.tracks) WriteTrack(key, track, out);
  return out;
}

std::string NewImdComment() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%d/%m/%Y %H:%M:%S", &local);
  return std::string("IMD 1.18: ") + stamp + "\r\nHoopview disc image\r\n";
}

}  // namespace sector
