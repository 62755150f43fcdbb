#pragma once
// The two-byte records that JEF and SEW share: a move is two signed bytes (X,
// then Y up); control pairs 80 02 (jump), 80 01 (colour change) and 80 10
// (end) apply to the move pair that follows them.
#include <cstdint>
#include <functional>
#include <string>

namespace engine::jef {

inline constexpr unsigned char kControl = 0x80;
inline constexpr unsigned char kJumpCode = 0x02;
inline constexpr unsigned char kColourChangeCode = 0x01;
inline constexpr unsigned char kEndCode = 0x10;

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
