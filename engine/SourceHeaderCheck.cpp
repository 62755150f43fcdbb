#include "SourceHeaderCheck.h"

#include <string_view>

#include "ByteHelpers.h"
#include "Conversion.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "emd.h"
#include "jef.h"
#include "pcs.h"
#include "pes.h"
#include "sew.h"
#include "shv.h"
#include "vst.h"
#include "xxx.h"

namespace engine {

namespace {

// Fixed headers the formats' own files keep private: where the records of
// each begin.
constexpr int64_t kPlainHeaderSize = 512;    // DST, DSB, DSZ, KSM, QEP, QCD
constexpr int64_t kWrapperHeaderSize = 12;   // T01, T03, T04, T05
constexpr int64_t kNoExtensionHeaderSize = 358;
constexpr int64_t kUxxHeaderSize = 256;
constexpr int64_t kPcsFixedHeaderSize = 4;   // version, hoop, slot count
constexpr int64_t kHusHeaderSize = 42;
constexpr int64_t kVipHeaderSize = 46;
constexpr int64_t kPesFixedHeaderSize = 12;  // magic, version, PEC offset
constexpr std::string_view kPesMark = "#PES";
constexpr std::string_view kVp3Mark = "%vsm%";

[[noreturn]] void NoDesign(const std::string& format, const std::string& why) {
  rt::Raise(rt::kInvalidFileFormat, rt::ErrorText(rt::kInvalidFileFormat) + ": " + why + " (" + format + ")");
}

// The header length each format needs before its first record; 0 for
// formats whose records start at the beginning of the file.
int64_t FixedHeaderSize(int16_t code) {
  switch (code) {
    case kDst: case kDsb: case kDsz: case kKsm: case kQep: case kQcd: return kPlainHeaderSize;
    case kT01: case kT03: case kT04: case kT05: return kWrapperHeaderSize;
    case kNoExtension: return kNoExtensionHeaderSize;
    case kVst: return formats::kVstHeaderSize;
    case kXxx: return formats::kXxxHeaderSize;
    case kEmd: return formats::kEmdHeaderSize;
    case kJef: return jef::kHeaderBaseSize;
    case kSew: return sew::kHeaderSize;
    case kUxx: return kUxxHeaderSize;
    case kPes: return kPesFixedHeaderSize;
    case kPcm: return formats::kPcmFirstRecordOffset;
    case kPcs: return kPcsFixedHeaderSize;
    case kHus: return kHusHeaderSize;
    case kVip: return kVipHeaderSize;
    case kShv: return formats::kShvNameLengthOffset + 1;
    case kVp3: return static_cast<int64_t>(kVp3Mark.size());
    default: return 0;  // CND, EXP, 10O, TAP
  }
}

int64_t UInt32At(const std::string& bytes, size_t at) {
  int64_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<int64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

// A PES design is its PEC part: the offset in the header must leave room for
// the PEC header and its stitch header inside the file.
void CheckPes(rt::BinaryFile& source, int64_t length) {
  std::string head = source.ReadAt(0, kPesFixedHeaderSize);
  if (head.compare(0, kPesMark.size(), kPesMark) != 0) NoDesign("PES", "the file does not begin with #PES");
  int64_t pec = UInt32At(head, pes::kPecOffsetOffset);
  if (pec + pes::kPecHeaderSize + pes::kStitchHeaderSize > length)
    NoDesign("PES", "its PEC part lies past the end of the file");
}

// The first word of a JEF file is where its stitches begin.
void CheckJef(rt::BinaryFile& source, int64_t length) {
  int64_t first = UInt32At(source.ReadAt(jef::kFirstRecordOffset, 4), 0);
  if (first < jef::kHeaderBaseSize || first > length)
    NoDesign("JEF", "its stitch offset lies outside the file");
}

}  // namespace

void CheckSourceHeader(int16_t code, rt::BinaryFile& source) {
  if (code < 0 || code >= kFormatCodeCount) return;
  std::string name = rt::Trim(FormatExtensionOfCode(code));
  if (name.empty()) name = "no extension";
  int64_t length = source.Length();
  if (length == 0) NoDesign(name, "the file is empty");
  if (length < FixedHeaderSize(code)) NoDesign(name, "the file is shorter than its header");
  if (code == kPes) CheckPes(source, length);
  if (code == kJef) CheckJef(source, length);
  if (code == kVp3 && source.ReadAt(0, kVp3Mark.size()) != kVp3Mark)
    NoDesign("VP3", "the file does not begin with %vsm%");
}

}  // namespace engine
