#include "DesignSourceCheck.h"

#include <cctype>
#include <string_view>

namespace sourcecheck {

namespace {

// Where the records of each format begin.
constexpr int64_t kPlainHeaderSize = 512;  // DST, DSB, DSZ, KSM, QEP, QCD
constexpr int64_t kWrapperHeaderSize = 12;  // T01, T03, T04, T05
constexpr int64_t kNoExtensionHeaderSize = 358;
constexpr int64_t kVstHeaderSize = 1024;
constexpr int64_t kXxxHeaderSize = 256;
constexpr int64_t kEmdHeaderSize = 48;
constexpr int64_t kJefHeaderSize = 116;
constexpr int64_t kSewHeaderSize = 7544;
constexpr int64_t kUxxHeaderSize = 256;
constexpr int64_t kPesFixedHeaderSize = 12;  // magic, version, PEC offset
constexpr int64_t kPcmFirstRecordOffset = 38;
constexpr int64_t kPcsFixedHeaderSize = 4;  // version, hoop, slot count
constexpr int64_t kHusHeaderSize = 42;
constexpr int64_t kVipHeaderSize = 46;
constexpr int64_t kShvFixedHeaderSize = 87;  // up to the length of its name

// The record each headerless or 3-byte format starts with.
constexpr int64_t kTripleRecordSize = 3;  // DST family, 10O, TAP, wrappers
constexpr int64_t kQepRecordSize = 5;
constexpr int64_t kCndRecordSize = 5;
constexpr int64_t kExpRecordSize = 2;

// The DstTextHeader's stitch count: "ST:" and seven characters.
constexpr std::string_view kStitchCountLabel = "ST:";
constexpr size_t kStitchCountDigits = 7;
constexpr int64_t kQepRecordCountOffset = 105;  // Int32, the first and end records included
constexpr int64_t kQepRecordsOfAnEmptyDesign = 2;

constexpr int64_t kJefStitchOffsetOffset = 0;  // Int32

constexpr std::string_view kPesMark = "#PES";
constexpr int64_t kPecOffsetOffset = 8;  // Int32
constexpr std::string_view kPecMark = "LA:";
constexpr int64_t kPecHeaderSize = 512;
constexpr int64_t kPecStitchHeaderSize = 20;
constexpr int64_t kPecStitchEndOffset = 2;  // 24-bit, from the stitch header's start

constexpr int64_t kHusVipRecordCountOffset = 4;
constexpr int64_t kHusVipColourCountOffset = 8;
constexpr int64_t kHusVipSectionOffsets[] = {20, 24, 28};
constexpr int64_t kMostColours = 32767;

constexpr std::string_view kVp3Mark = "%vsm%";

int64_t FixedHeaderSize(int16_t code) {
  switch (code) {
    case kDst: case kDsb: case kDsz: case kKsm: case kQep: case kQcd: return kPlainHeaderSize;
    case kT01: case kT03: case kT04: case kT05: return kWrapperHeaderSize;
    case kNoExtension: return kNoExtensionHeaderSize;
    case kVst: return kVstHeaderSize;
    case kXxx: return kXxxHeaderSize;
    case kEmd: return kEmdHeaderSize;
    case kJef: return kJefHeaderSize;
    case kSew: return kSewHeaderSize;
    case kUxx: return kUxxHeaderSize;
    case kPes: return kPesFixedHeaderSize;
    case kPcm: return kPcmFirstRecordOffset;
    case kPcs: return kPcsFixedHeaderSize;
    case kHus: return kHusHeaderSize;
    case kVip: return kVipHeaderSize;
    case kShv: return kShvFixedHeaderSize;
    case kVp3: return static_cast<int64_t>(kVp3Mark.size());
    default: return 0;  // CND, EXP, 10O, TAP
  }
}

// The record a file of the format must hold once it has any byte past its
// header: the formats whose header says nothing of the design. 0 for the rest.
int64_t FirstRecordSize(int16_t code) {
  switch (code) {
    case kCnd: return kCndRecordSize;
    case kExp: return kExpRecordSize;
    case k10o: case kTap: case kT01: case kT03: case kT04: case kT05: return kTripleRecordSize;
    default: return 0;
  }
}

int64_t UnsignedAt(const std::string& bytes, size_t at, size_t width) {
  int64_t value = 0;
  for (size_t i = 0; i < width && at + i < bytes.size(); ++i)
    value |= static_cast<int64_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

int64_t UInt32In(const ReadAt& readAt, int64_t offset) { return UnsignedAt(readAt(offset, 4), 0, 4); }

// The count after "ST:" in a 512-byte text header; -1 when there is none or
// it is no number (other programs leave it blank).
int64_t TextHeaderStitchCount(const std::string& header) {
  size_t at = header.find(kStitchCountLabel);
  if (at == std::string::npos) return -1;
  std::string field = header.substr(at + kStitchCountLabel.size(), kStitchCountDigits);
  int64_t count = 0;
  bool digits = false;
  for (char ch : field) {
    if (ch == ' ' && !digits) continue;
    if (!std::isdigit(static_cast<unsigned char>(ch))) break;
    count = count * 10 + (ch - '0');
    digits = true;
  }
  return digits ? count : -1;
}

// A header that counts stitches while not one record follows it.
std::string CountedRecordsMissing(int16_t code, int64_t length, const ReadAt& readAt) {
  const bool qep = code == kQep || code == kQcd;
  const int64_t recordSize = qep ? kQepRecordSize : kTripleRecordSize;
  if (length >= kPlainHeaderSize + recordSize) return "";
  std::string header = readAt(0, static_cast<size_t>(kPlainHeaderSize));
  int64_t counted = TextHeaderStitchCount(header);
  if (qep && UnsignedAt(header, kQepRecordCountOffset, 4) > kQepRecordsOfAnEmptyDesign) counted = 1;
  if (counted > 0) return "its header counts stitches but no record follows it";
  return "";
}

// A PES design is read from its PEC part: the offset must lie past the PES
// header's fixed part and lead to a PEC block whose stitches end inside the file.
std::string PesDamage(int64_t length, const ReadAt& readAt) {
  if (readAt(0, kPesMark.size()) != kPesMark) return "the file does not begin with #PES";
  const int64_t pec = UInt32In(readAt, kPecOffsetOffset);
  if (pec < kPesFixedHeaderSize) return "its PEC offset lies inside the PES header";
  if (pec + kPecHeaderSize + kPecStitchHeaderSize > length) return "its PEC part lies past the end of the file";
  if (readAt(pec, kPecMark.size()) != kPecMark) return "its PEC offset does not lead to a PEC block";
  const int64_t stitchEnd = UnsignedAt(readAt(pec + kPecHeaderSize + kPecStitchEndOffset, 3), 0, 3);
  if (pec + kPecHeaderSize + stitchEnd > length) return "its PEC stitches run past the end of the file";
  return "";
}

// The first word of a JEF file is where its stitches begin.
std::string JefDamage(int64_t length, const ReadAt& readAt) {
  const int64_t first = UInt32In(readAt, kJefStitchOffsetOffset);
  if (first < kJefHeaderSize || first > length) return "its stitch offset lies outside the file";
  return "";
}

// The colour table, then the three sections in order, each inside the file,
// and a record count that a file can hold.
std::string HusVipDamage(int16_t code, int64_t length, const ReadAt& readAt) {
  const int64_t headerSize = code == kHus ? kHusHeaderSize : kVipHeaderSize;
  const int64_t entrySize = code == kHus ? 2 : 4;
  const int64_t records = UInt32In(readAt, kHusVipRecordCountOffset);
  const int64_t colours = UInt32In(readAt, kHusVipColourCountOffset);
  if (records == 0 || records > kMostRecords) return "its record count cannot be a design's";
  if (colours > kMostColours) return "its colour count cannot be a design's";
  int64_t previous = headerSize + colours * entrySize - 1;
  for (int64_t field : kHusVipSectionOffsets) {
    const int64_t offset = UInt32In(readAt, field);
    if (offset <= previous || offset >= length) return "its section offsets are not in order inside the file";
    previous = offset;
  }
  return "";
}

}  // namespace

std::string DamageOf(int16_t code, int64_t length, const ReadAt& readAt) {
  if (code < 0 || code >= kFormatCount) return "";
  if (length <= 0) return "the file is empty";
  const int64_t header = FixedHeaderSize(code);
  if (length < header) return "the file is shorter than its header";
  if (length < header + FirstRecordSize(code)) return "the file ends inside its first record";
  switch (code) {
    case kDst: case kDsb: case kDsz: case kKsm: case kQep: case kQcd:
      return CountedRecordsMissing(code, length, readAt);
    case kPes: return PesDamage(length, readAt);
    case kJef: return JefDamage(length, readAt);
    case kHus: case kVip: return HusVipDamage(code, length, readAt);
    case kVp3:
      return readAt(0, kVp3Mark.size()) == kVp3Mark ? "" : "the file does not begin with %vsm%";
    default: return "";
  }
}

std::string HusVipSectionDamage(int64_t recordCount, int64_t expandedLength) {
  if (expandedLength == recordCount) return "";
  return "its record count disagrees with its sections";
}

bool SizeIsPlausible(double width, double height) {
  return width <= kMostPlausibleSize && height <= kMostPlausibleSize;
}

}  // namespace sourcecheck
