#pragma once
// JEF designs and the two-byte records that JEF and SEW share: a move is two
// signed bytes (X, then Y up); control pairs 80 02 (jump), 80 01 (colour
// change) and 80 10 (end) apply to the move pair that follows them.
#include <cstdint>
#include <functional>
#include <string>

namespace engine::jef {

inline constexpr unsigned char kControl = 0x80;
inline constexpr unsigned char kJumpCode = 0x02;
inline constexpr unsigned char kColourChangeCode = 0x01;
inline constexpr unsigned char kEndCode = 0x10;

// JEF header layout: 116 bytes, then two 4-byte tables of one entry per colour.
inline constexpr int kHeaderBaseSize = 116;
inline constexpr int kFirstRecordOffset = 0;  // Int32: the header size
inline constexpr int kFlagOffset = 4;         // Int32 10
inline constexpr int kDateOffset = 8;         // 14 ASCII digits
inline constexpr int kColourCountOffset = 24;
inline constexpr int kStitchCountOffset = 28;
inline constexpr int kHoopCodeOffset = 32;
inline constexpr int kMinXOffset = 36;  // |MinPosX|, then |MinPosY|, |MaxPosX|, |MaxPosY|
inline constexpr int kMinYOffset = 40;
inline constexpr int kMaxXOffset = 44;
inline constexpr int kMaxYOffset = 48;
inline constexpr int kFillOffset = 52;  // 32 bytes FF
inline constexpr int kFillSize = 32;
inline constexpr int kHoopBoundsOffset = 84;
inline constexpr int kThreadTableOffset = 116;
inline constexpr int kThreadTypeValue = 13;  // second table: one 13 per colour
inline constexpr int kDefaultThread = 1;     // what a reader takes for a missing number

inline int HeaderSize(int sourceColours) { return kHeaderBaseSize + 8 * sourceColours; }

// The blank JEF header of `sourceColours` colours carrying the fixed fields and
// the hoop code; the totals and the tables are written at the end.
std::string Header(int sourceColours, int32_t hoopCode);

// Thread number of colour `i` (from 1) from a thread-number string, or the
// reader's default when the string has no character for it.
int ThreadNumberOf(const std::string& threadNumbers, int i);

// A record read back from the two-byte coding. False at the end mark or when
// the file ends inside a pair.
struct Record {
  int16_t type = 0;  // 0 stitch, 1 jump, 2 colour change
  int16_t deltaX = 0;
  int16_t deltaY = 0;  // +Y up
  int colourChanges = 0;  // colour changes read before the move
};
bool ReadRecord(const std::function<int()>& nextByte, Record& record);

// The JEF destination's encoder: jumps are gathered and written only when a
// record follows them; the caller's stitch count is kept in step with what is
// written, so that stitch count + 2 is the number of two-byte units.
class RecordEncoder {
 public:
  struct Output {
    std::string bytes;  // written before anything else of this record
    bool done = false;  // the record is written (or withheld): the move bytes are not due
  };
  Output Encode(int16_t recordType, int16_t deltaX, int16_t deltaY, bool qepSource, bool& trimPending,
                int32_t& stitchCount);

 private:
  std::string gathered_;
};

std::string MoveBytes(int16_t deltaX, int16_t deltaY);

}  // namespace engine::jef
