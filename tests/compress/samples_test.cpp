// Streams written by other programs: the three sections of real HUS and VIP
// designs must expand to one byte per stitch record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "LzHuffTestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kRecordCountOffset = 4;
constexpr size_t kSectionOffsets[3] = {20, 24, 28};

uint32_t ReadUInt32(const Bytes& bytes, size_t offset) {
  return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) | (uint32_t{bytes[offset + 3]} << 24);
}

Bytes ReadCopyOfSample(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("compress-samples-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path copy = dir / name;
  fs::copy_file(fs::path(HOOP_SAMPLES_DIR) / name, copy, fs::copy_options::overwrite_existing);
  std::ifstream file(copy, std::ios::binary);
  Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  fs::remove_all(dir);
  return bytes;
}

class SampleSections : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleSections, ExpandToTheRecordCount) {
  Bytes file = ReadCopyOfSample(GetParam());
  ASSERT_GE(file.size(), 42u);
  const uint32_t records = ReadUInt32(file, kRecordCountOffset);
  ASSERT_GT(records, 0u);
  Bytes sections[3];
  for (int k = 0; k < 3; ++k) {
    uint32_t begin = ReadUInt32(file, kSectionOffsets[k]);
    uint32_t end = k < 2 ? ReadUInt32(file, kSectionOffsets[k + 1]) : static_cast<uint32_t>(file.size());
    ASSERT_LE(begin, end);
    ASSERT_LE(end, file.size());
    EngineResult plain = ExpandBytes(Bytes(file.begin() + begin, file.begin() + end), 4);
    EXPECT_EQ(plain.status, 0) << "section " << k + 1;
    EXPECT_EQ(plain.output.size(), records) << "section " << k + 1;
    sections[k] = plain.output;
  }
  // Every attribute is a control byte (stitch 0x80, jump 0x81, colour change
  // 0x84, end 0x90, ...); programs differ in whether they mark the last record.
  for (uint8_t attribute : sections[0]) EXPECT_EQ(attribute & 0x80, 0x80);
}

INSTANTIATE_TEST_SUITE_P(OtherPrograms, SampleSections,
                         ::testing::Values("random1-me.hus", "random1-premier.hus", "random1-wilcom.HUS",
                                           "random1-me.vip", "random1-premier.vip", "random1-wilcom.VIP"));

}  // namespace
