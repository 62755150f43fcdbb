// HUS and VIP: one layout with two magics and two colour tables. The source
// step cuts the three compressed sections out into the WorkFolder and expands
// them; the destination step gathers the three plain sections there and
// compresses them when the design is done.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "ByteHelpers.h"
#include "CompressionMembers.h"
#include "DesignSourceCheck.h"
#include "DesignColours.h"
#include "FileSystem.h"
#include "HusVip.h"
#include "ModuleState.h"
#include "RuntimeError.h"
#include "SourceHeaderCheck.h"
#include "VipColourKey.h"

namespace engine {

namespace {

// HusVipHeader; everything from 32 to the end of the header is reserved zeros.
constexpr size_t kMagicOffset = 0;
constexpr size_t kRecordCountOffset = 4;
constexpr size_t kColourCountOffset = 8;
constexpr size_t kLargestXOffset = 12;
constexpr size_t kLargestYOffset = 14;
constexpr size_t kSmallestXOffset = 16;
constexpr size_t kSmallestYOffset = 18;
constexpr std::array<size_t, 3> kSectionOffsetFields = {20, 24, 28};

// Section 1 attributes.
constexpr uint8_t kStitchAttribute = 0x80;
constexpr uint8_t kJumpAttribute = 0x81;
constexpr uint8_t kColourChangeAttribute = 0x84;
constexpr uint8_t kEndAttribute = 0x90;

constexpr std::array<const char*, 3> kPlainSectionNames = {"$temp.sd1", "$temp.sd2", "$temp.sd3"};
constexpr std::array<const char*, 3> kCompressedSectionNames = {"$temp.sc1", "$temp.sc2", "$temp.sc3"};

struct ContainerKind {
  const char* name;
  const char* magic;  // 4 bytes
  int64_t headerSize;
  int64_t colourEntrySize;
  bool vip;
};

constexpr ContainerKind kHusKind{"HUS", "\x5B\xAF\xC8\x00", 42, 2, false};
constexpr ContainerKind kVipKind{"VIP", "\x5D\xFC\x90\x01", 46, 4, true};
constexpr size_t kMagicSize = 4;
// A plain section holds one byte a record: no more than the most records a
// design may claim, and one byte to tell a section that holds more.
constexpr int64_t kLargestSection = sourcecheck::kMostRecords + 1;
constexpr size_t kRgbSize = 3;

// The VIP colour key, loaded once per engine thread like the thread tables.
std::string& LoadedVipKey() {
  thread_local std::string key;
  return key;
}

// The section files live in the work folder of the engine that converts.
std::string WorkPath(const Conversion& c, const char* name) { return c.module->workFolder + "/" + name; }

void DeleteFileQuietly(const std::string& path) {
  try {
    rt::RemoveIfExists(path);
  } catch (...) {
  }
}

void DeleteSectionFiles(const Conversion& c) {
  for (const char* name : kPlainSectionNames) DeleteFileQuietly(WorkPath(c, name));
  for (const char* name : kCompressedSectionNames) DeleteFileQuietly(WorkPath(c, name));
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  rt::RemoveIfExists(path);
  rt::BinaryFile file(path, rt::BinaryFile::Mode::Create);
  file.Write(bytes);
  file.Close();
}

int64_t Int32At(rt::BinaryFile& file, int64_t offset) {
  return static_cast<int64_t>(BytesToInt32(file.ReadAt(offset, 4)));
}

// The count bytes at offset, cut at the end of the file.
std::string ReadFileBytes(rt::BinaryFile& file, int64_t length, int64_t offset, int64_t count) {
  int64_t begin = std::clamp<int64_t>(offset, 0, length);
  int64_t end = std::clamp<int64_t>(offset + count, begin, length);
  return file.ReadAt(begin, static_cast<size_t>(end - begin));
}

char LowByte(int value) { return static_cast<char>(value & 0xFF); }

std::string Int16Field(double value) { return Int32ToBytes(value).substr(0, 2); }

// Exactly `count` entries, so the section offsets the header derives from the
// colour count point at the sections: missing entries are zero, extra ones go.
std::string FittedTable(std::string table, int64_t count, int64_t entrySize) {
  table.resize(static_cast<size_t>(std::max<int64_t>(count, 0) * entrySize), '\0');
  return table;
}

struct SectionReadState : FormatScratch {
  std::array<rt::BinaryFile, 3> sections;
  std::string vipColours;  // the source's colour table, unscrambled (VIP only)
};

struct SectionWriteState : FormatScratch {
  std::array<rt::BinaryFile, 3> sections;
  int64_t records = 0;
};

class HusVipFormat : public FormatSteps {
 public:
  explicit constexpr HusVipFormat(const ContainerKind& kind) : kind_(kind) {}
  const char* Name() const override { return kind_.name; }

  void ReadSourceHeader(Conversion& c) const override {
    c.sourceColours = BytesToInt16(c.source.ReadAt(kColourCountOffset, 2));
    DeleteSectionFiles(c);
    SplitHusVipSections(c);
    SectionReadState& s = c.Scratch<SectionReadState>();
    // Each section holds one byte a record: expanded one byte further than
    // the header's count, a section that disagrees with it shows before the
    // design is read.
    const int64_t records = Int32At(c.source, kRecordCountOffset);
    const int32_t bound = static_cast<int32_t>(std::clamp<int64_t>(records + 1, 1, kLargestSection));
    for (size_t k = 0; k < kPlainSectionNames.size(); ++k) {
      DecompressFileBounded(WorkPath(c, kCompressedSectionNames[k]), WorkPath(c, kPlainSectionNames[k]), bound);
      DeleteFileQuietly(WorkPath(c, kCompressedSectionNames[k]));
      std::string why = sourcecheck::HusVipSectionDamage(records, rt::FileLen(WorkPath(c, kPlainSectionNames[k])));
      if (!why.empty()) RaiseDamagedSource(c.originalSourceCode, why);
    }
    for (size_t k = 0; k < kPlainSectionNames.size(); ++k)
      s.sections[k].Open(WorkPath(c, kPlainSectionNames[k]), rt::BinaryFile::Mode::Read);
  }

  ReadOutcome ReadRecord(Conversion& c) const override {
    SectionReadState& s = c.Scratch<SectionReadState>();
    int attribute = s.sections[0].ReadByte();
    if (attribute < 0) return ReadOutcome::End;
    // A move section shorter than the attributes gives moves of 0.
    c.deltaX = static_cast<int8_t>(std::max(s.sections[1].ReadByte(), 0));
    c.deltaY = static_cast<int8_t>(std::max(s.sections[2].ReadByte(), 0));
    if (attribute == kEndAttribute) {
      if (c.deltaX == 0 && c.deltaY == 0) return ReadOutcome::End;
      c.recordType = kJump;
    } else if (attribute == kJumpAttribute) {
      c.recordType = kJump;
    } else if (attribute == kColourChangeAttribute) {
      c.recordType = kColourChange;
      c.colourCount += 1;
    } else {
      c.recordType = kStitch;
    }
    return ReadOutcome::Record;
  }

  // A VIP design's colours are its own table, unscrambled: R, G, B of each
  // 4-byte entry. HUS keeps thread numbers, which the colour tables map.
  std::optional<std::string> DesignPalette(Conversion& c) const override {
    if (!kind_.vip) return std::nullopt;
    const std::string& table = c.Scratch<SectionReadState>().vipColours;
    std::string colours;
    for (size_t at = 0; at + kRgbSize <= table.size(); at += kind_.colourEntrySize) colours += table.substr(at, kRgbSize);
    return colours;
  }

  void CloseSource(Conversion& c) const override {
    for (rt::BinaryFile& file : c.Scratch<SectionReadState>().sections) {
      if (file.IsOpen()) file.Close();
    }
    DeleteSectionFiles(c);
  }

  void WriteDestinationHeader(Conversion& c) const override {
    DeleteSectionFiles(c);
    SectionWriteState& s = c.Scratch<SectionWriteState>();
    for (size_t k = 0; k < kPlainSectionNames.size(); ++k)
      s.sections[k].Open(WorkPath(c, kPlainSectionNames[k]), rt::BinaryFile::Mode::Create);
  }

  void EncodeRecord(Conversion& c) const override {
    SectionWriteState& s = c.Scratch<SectionWriteState>();
    uint8_t attribute = c.recordType == kJump            ? kJumpAttribute
                        : c.recordType == kColourChange ? kColourChangeAttribute
                                                        : kStitchAttribute;
    WriteSectionRecord(s, attribute, c.deltaX, c.deltaY);
  }

  void WriteTrailer(Conversion& c) const override {
    SectionWriteState& s = c.Scratch<SectionWriteState>();
    // An end mark of its own, as other programs' files end: marking the last
    // record instead would turn the design's last stitch into a move that is
    // not sewn.
    WriteSectionRecord(s, kEndAttribute, 0, 0);
    for (rt::BinaryFile& file : s.sections) file.Close();

    std::array<std::string, 3> packed;
    try {
      for (size_t k = 0; k < packed.size(); ++k) packed[k] = CompressedSection(c, k);
    } catch (...) {
      DeleteSectionFiles(c);
      throw;
    }
    DeleteSectionFiles(c);
    c.dest.Write(Header(c, s.records, packed) + ColourTable(c) + packed[0] + packed[1] + packed[2]);
  }

 private:
  // A section that did not compress would make a design that reads short, so
  // a failed compression is an error of the conversion.
  static std::string CompressedSection(const Conversion& c, size_t k) {
    if (CompressFileStatus(WorkPath(c, kPlainSectionNames[k]), WorkPath(c, kCompressedSectionNames[k])) != 0)
      rt::Raise(rt::kPathFileAccessError);
    return rt::ReadWholeFile(WorkPath(c, kCompressedSectionNames[k]));
  }

  static void WriteSectionRecord(SectionWriteState& s, uint8_t attribute, int deltaX, int deltaY) {
    s.sections[0].Write(std::string(1, static_cast<char>(attribute)));
    s.sections[1].Write(std::string(1, LowByte(deltaX)));
    s.sections[2].Write(std::string(1, LowByte(deltaY)));
    s.records += 1;
  }

  void SplitHusVipSections(Conversion& c) const {
    LoadVipColourKey();
    const int64_t length = c.source.Length();
    std::array<int64_t, 3> offsets{};
    for (size_t k = 0; k < offsets.size(); ++k) offsets[k] = Int32At(c.source, kSectionOffsetFields[k]);
    // The header and the colour table come first, then the sections in order,
    // each inside the file.
    const int64_t colourCount = Int32At(c.source, kColourCountOffset);
    if (colourCount < 0 || colourCount > INT16_MAX) rt::Raise(rt::kInvalidArgument);
    const int64_t tableEnd = kind_.headerSize + colourCount * kind_.colourEntrySize;
    if (offsets[0] < tableEnd || offsets[0] > offsets[1] || offsets[1] > offsets[2] || offsets[2] > length)
      rt::Raise(rt::kInvalidArgument);
    const std::array<int64_t, 4> bounds = {offsets[0], offsets[1], offsets[2], length};
    for (size_t k = 0; k < kCompressedSectionNames.size(); ++k) {
      WriteFileBytes(WorkPath(c, kCompressedSectionNames[k]),
                     ReadFileBytes(c.source, length, bounds[k], bounds[k + 1] - bounds[k]));
    }
    const std::string stored = ReadFileBytes(c.source, length, kind_.headerSize, colourCount * kind_.colourEntrySize);
    if (kind_.vip) c.Scratch<SectionReadState>().vipColours = UnscrambleVipColours(stored);
  }

  std::string Header(const Conversion& c, int64_t records, const std::array<std::string, 3>& packed) const {
    const int64_t first = kind_.headerSize + kind_.colourEntrySize * c.colourCount;
    const int64_t second = first + static_cast<int64_t>(packed[0].size());
    const int64_t third = second + static_cast<int64_t>(packed[1].size());
    std::string header(static_cast<size_t>(kind_.headerSize), '\0');
    header.replace(kMagicOffset, kMagicSize, kind_.magic, kMagicSize);
    header.replace(kRecordCountOffset, 4, Int32ToBytes(static_cast<double>(records)));
    header.replace(kColourCountOffset, 4, Int32ToBytes(c.colourCount));
    header.replace(kLargestXOffset, 2, Int16Field(c.maxPosX));
    header.replace(kLargestYOffset, 2, Int16Field(-c.minPosY));
    header.replace(kSmallestXOffset, 2, Int16Field(c.minPosX));
    header.replace(kSmallestYOffset, 2, Int16Field(-c.maxPosY));
    const std::array<int64_t, 3> offsets = {first, second, third};
    for (size_t k = 0; k < offsets.size(); ++k)
      header.replace(kSectionOffsetFields[k], 4, Int32ToBytes(static_cast<double>(offsets[k])));
    return header;
  }

  std::string ColourTable(Conversion& c) const {
    if (!kind_.vip)
      return FittedTable(MapColoursToThreads(c.sourceCode, kHus, c.source), c.colourCount, kind_.colourEntrySize);
    std::string palette = ReadHeaderPalette(c.sourceCode, c.source);
    std::string table;
    for (size_t at = 0; at + kRgbSize <= palette.size(); at += kRgbSize) table += palette.substr(at, kRgbSize) + '\0';
    return ScrambleVipColours(FittedTable(table, c.colourCount, kind_.colourEntrySize));
  }

  const ContainerKind& kind_;
};

int HexDigit(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return digit - 'a' + 10;
}

// Both directions chain through the scrambled bytes.
std::string ChainWithKey(const std::string& in, bool scrambling) {
  const std::string& key = VipColourKey();
  std::string out(in.size(), '\0');
  uint8_t previous = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    uint8_t k = key.empty() ? 0 : static_cast<uint8_t>(key[i % key.size()]);
    out[i] = static_cast<char>(static_cast<uint8_t>(in[i]) ^ k ^ previous);
    previous = static_cast<uint8_t>(scrambling ? out[i] : in[i]);
  }
  return out;
}

}  // namespace

void LoadVipColourKey() {
  std::string& key = LoadedVipKey();
  key.clear();
  for (size_t i = 0; threads::kVipColourKeyText[i] != '\0' && threads::kVipColourKeyText[i + 1] != '\0'; i += 2)
    key += static_cast<char>(HexDigit(threads::kVipColourKeyText[i]) * 16 + HexDigit(threads::kVipColourKeyText[i + 1]));
}

const std::string& VipColourKey() {
  if (LoadedVipKey().empty()) LoadVipColourKey();
  return LoadedVipKey();
}

std::string ScrambleVipColours(const std::string& plain) { return ChainWithKey(plain, true); }
std::string UnscrambleVipColours(const std::string& scrambled) { return ChainWithKey(scrambled, false); }


namespace formats {

const FormatSteps& HusSteps() {
  static const HusVipFormat steps(kHusKind);
  return steps;
}

const FormatSteps& VipSteps() {
  static const HusVipFormat steps(kVipKind);
  return steps;
}

}  // namespace formats

}  // namespace engine
