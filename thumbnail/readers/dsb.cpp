// DSB, T03 and U??: the flag byte first, then |Y| and |X| in seven bits each.
#include "Readers.h"
#include "ThreeByteFamily.h"

namespace thumb {
namespace {

constexpr size_t kDsbHeaderBytes = 512;
constexpr size_t kT03HeaderBytes = 12;
constexpr size_t kUxxHeaderBytes = 256;
constexpr uint8_t kDsbEnd = 0xF8;
constexpr uint8_t kXNegative = 0x20;
constexpr uint8_t kYNegative = 0x40;

ThreeByteRecord DecodeDsb(const uint8_t* r) {
  return SignedRecord(r[2] & 0x7F, r[1] & 0x7F, r[0], kXNegative, kYNegative);
}

// The mask drops both sign bits, so a code reads the same whatever the move's direction: 0x69 and
// 0x09 both give 9.
int Code(uint8_t f) { return f & 0x1F; }
bool IsColourCode(uint8_t f) { return Code(f) >= 8 && Code(f) <= 17; }
bool IsDsbEnd(uint8_t f) { return f == kDsbEnd; }
// F8 has code 24, outside 8 to 17, so the end mark needs its own test.
bool EndsDsbBlock(uint8_t f) { return IsColourCode(f) || f == kDsbEnd; }
bool IsT03ColourChange(uint8_t f) { return Code(f) >= 8 && Code(f) <= 15; }
bool IsUxxEnd(uint8_t f) { return f >= kDsbEnd; }
bool EndsUxxBlock(uint8_t f) { return IsColourCode(f) || f >= kDsbEnd; }
bool IsDsbStitch(uint8_t f) { return Code(f) == 0 && f < kDsbEnd; }

ThreeByteRules DsbRules(size_t header, size_t keepAbove) {
  ThreeByteRules rules = EndMarkedRules({DecodeDsb, IsDsbEnd, EndsDsbBlock, IsColourCode}, header, keepAbove);
  rules.makesStitch = IsDsbStitch;
  return rules;
}

}  // namespace

int32_t ReadDsb(const std::string& path, DesignBuilder& out) {
  return ReadThreeByteDesign(path, DsbRules(kDsbHeaderBytes, 0), out);
}

int32_t ReadT03(const std::string& path, DesignBuilder& out) {
  ThreeByteRules rules = DsbRules(kT03HeaderBytes, 1);
  // Codes 16 and 17 end a block without moving on to the next colour.
  rules.isColourChange = IsT03ColourChange;
  rules.stepsOverOpening = true;
  return ReadThreeByteDesign(path, rules, out);
}

int32_t ReadBarudanU(const std::string& path, DesignBuilder& out) {
  ThreeByteRules rules = DsbRules(kUxxHeaderBytes, 0);
  // The extents pass now runs to the end of the file, though the block pass stops at a flag of F8
  // or above.
  rules.isEndMark = nullptr;
  rules.endsBlock = EndsUxxBlock;
  rules.stopsReading = IsUxxEnd;
  rules.numbersNeedles = true;
  return ReadThreeByteDesign(path, rules, out);
}

}  // namespace thumb
