/*
 * Exercises memory and file storages, then the LzHuff engines that read one storage and write
 * another. A storage must be opened or created before it is read or written, and reads and writes
 * share one position. Engines open the storages they are given closed and close them afterwards,
 * while those the caller opened stay open. Tests that need real files use a fixture with a
 * directory of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CKFile.h"
#include "CKLhCompressor.h"
#include "CKLhDecompressor.h"
#include "CKWinMemory.h"

namespace {

namespace fs = std::filesystem;

// Reads from position 0 whatever the current position, and leaves the storage at its end. The
// storage must be open; a size of -1 is raised to 0 because the cast would turn it into a huge
// vector length.
std::vector<uint8_t> Contents(CKStorage& storage) {
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max(storage.GetSize(), 0)));
  storage.Seek(0);
  storage.ReadBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// The directory name joins the process id and the test name, so test processes running at the same
// time do not share files.
class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("compkit-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  // Runs after the test body's locals are destroyed, and also when an ASSERT has ended the body
  // early.
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST(CKWinMemoryStorage, WrittenBytesReadBackAfterSeekZero) {
  CKWinMemory memory("", nullptr, 0);
  EXPECT_EQ(memory.GetSize(), -1);
  EXPECT_EQ(memory.Create(-1), 0);
  EXPECT_EQ(memory.WriteBuffer("hello", 5), 5);
  EXPECT_EQ(memory.WriteChar('!'), '!');
  EXPECT_EQ(memory.Tell(), 6);
  EXPECT_EQ(memory.Seek(0), 0);
  char back[8] = {};
  // Only six of the eight bytes asked for exist, so the last two of the array stay zero and end
  // the string for the comparison below.
  EXPECT_EQ(memory.ReadBuffer(back, 8), 6);
  EXPECT_STREQ(back, "hello!");
  EXPECT_EQ(memory.ReadChar(), -1);
  EXPECT_EQ(memory.ReadBuffer(back, 8), 0);
  memory.Close();
  EXPECT_EQ(memory.GetSize(), 6) << "a closed storage keeps its size";
}

TEST(CKWinMemoryStorage, OverBytesIsReadableAndSizedOnlyOnceOpened) {
  CKWinMemory memory("input string", "abc", 3);
  EXPECT_EQ(memory.GetSize(), -1);
  EXPECT_EQ(memory.ReadChar(), -1);
  EXPECT_EQ(memory.status().code(), kCKReadError) << "reading a storage that is not open";
  EXPECT_EQ(memory.Open(), 0);
  EXPECT_EQ(memory.GetSize(), 3);
  EXPECT_EQ(memory.ReadChar(), 'a');
  EXPECT_EQ(memory.WriteChar('x'), -1) << "opened for reading only";
}

TEST(CKWinMemoryStorage, SizeBoundGivesAShortWriteAndWriteError) {
  CKWinMemory memory("", nullptr, 0);
  // The argument is a size limit in bytes, where -1 sets none. Six bytes against a limit of 4
  // store "abcd" and return 4, so a caller sees the loss in the count as well as in the status.
  memory.Create(4);
  EXPECT_EQ(memory.WriteBuffer("abcdef", 6), 4);
  EXPECT_EQ(memory.status().code(), kCKWriteError);
  EXPECT_EQ(memory.GetSize(), 4);
}

TEST(CKStorageBasics, RunningCrcAndBigEndianShorts) {
  CKWinMemory memory("", nullptr, 0);
  memory.Create(-1);
  // The running value gets no final inversion, so the test applies it to reach the standard CRC-32
  // check value for the digits 1 to 9.
  memory.InitCrc32(0xFFFFFFFFu);
  memory.WriteBuffer("123456789", 9);
  EXPECT_EQ(memory.Crc32() ^ 0xFFFFFFFFu, 0xCBF43926u);
  memory.Seek(0);
  // Short reads and writes return a status of 0, not a byte count as the buffer calls do.
  EXPECT_EQ(memory.WriteShort(0x0102), 0);
  memory.Seek(0);
  int16_t value = 0;
  EXPECT_EQ(memory.ReadShort(value), 0);
  EXPECT_EQ(value, 0x0102);
  EXPECT_EQ(memory.data()[0], 0x01);
}

TEST_F(TempFolder, FileStorageOpensNothingAtCreation) {
  {
    CKFile file(P("new.bin"));
    EXPECT_EQ(file.GetSize(), -1);
  }
  EXPECT_FALSE(fs::exists(P("new.bin")));
  CKFile file(P("new.bin"));
  ASSERT_EQ(file.Create(-1), 0);
  file.WriteBuffer("abcd", 4);
  // Reading 'b' at position 1 moves the shared position to 2, so the 'Z' written next replaces
  // 'c'.
  file.Seek(1);
  EXPECT_EQ(file.ReadChar(), 'b');
  file.WriteChar('Z');
  file.Close();
  EXPECT_EQ(file.GetSize(), 4);
  ASSERT_EQ(file.Open(), 0);
  EXPECT_EQ(Contents(file), (std::vector<uint8_t>{'a', 'b', 'Z', 'd'}));
}

TEST_F(TempFolder, MissingSourceIsAStatusAndLeavesAnEmptyDestination) {
  CKFile source(P("missing.sd1"));
  CKFile destination(P("out.sc1"));
  CKLhCompressor compressor(0, 0);
  EXPECT_EQ(compressor.Compress(source, destination), kCKOpenError);
  EXPECT_TRUE(fs::exists(P("out.sc1")));
  EXPECT_EQ(fs::file_size(P("out.sc1")), 0u);
  CKLhDecompressor expander(4);
  EXPECT_EQ(expander.Decompress(source, destination, -1), kCKOpenError);
  EXPECT_FALSE(source.IsOpen());
  EXPECT_FALSE(destination.IsOpen());
}

TEST_F(TempFolder, FilesRoundTripThroughTheEngines) {
  std::string text(20000, ' ');
  for (size_t i = 0; i < text.size(); ++i) text[i] = "stitch jump trim "[i % 17];
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the storage opens it.
  std::ofstream(P("plain")) << text;
  CKFile plain(P("plain")), packed(P("packed")), back(P("back"));
  EXPECT_EQ(CKLhCompressor(0, 0).Compress(plain, packed), 0);
  // The packed file is closed here but still reports its size, which bounds the expansion to the
  // whole stream.
  EXPECT_EQ(CKLhDecompressor(4).Decompress(packed, back, packed.GetSize()), 0);
  EXPECT_LT(fs::file_size(P("packed")), 1000u);
  std::ifstream in(P("back"));
  std::string result((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(result, text);
}

// The thumbnail control's way: two memory storages created once, each section
// written over the last from position 0 and expanded with no bound.
TEST(CKWinMemoryStorage, SectionsExpandThroughReusedStorages) {
  // The second section is far shorter than the first, so bytes of the first can remain behind it;
  // the end of the stream, not of the storage, has to stop the expander.
  std::vector<std::string> sections = {std::string(3000, '\x80'), "xyz"};
  CKWinMemory input("", nullptr, 0, 2), output("", nullptr, 0, 2);
  input.Create(-1);
  output.Create(-1);
  CKLhDecompressor expander(4);
  for (const std::string& plain : sections) {
    CKWinMemory source("", plain.data(), static_cast<int32_t>(plain.size()));
    CKWinMemory packed("", nullptr, 0);
    CKLhCompressor(0, 0).Compress(source, packed);
    input.Seek(0);
    input.WriteBuffer(packed.data().data(), static_cast<int32_t>(packed.data().size()));
    // An engine starts at the current position of an open storage, so both must be rewound after
    // the write above.
    input.Seek(0);
    output.Seek(0);
    EXPECT_EQ(expander.Decompress(input, output, -1), 0);
    EXPECT_TRUE(input.IsOpen()) << "storages the caller opened stay open";
    output.Seek(0);
    std::string back(plain.size(), '\0');
    EXPECT_EQ(output.ReadBuffer(back.data(), static_cast<int32_t>(back.size())), static_cast<int32_t>(plain.size()));
    EXPECT_EQ(back, plain);
  }
}

TEST(LzHuffEngines, EngineDataCloneAndTags) {
  CKLhCompressor compressor(3, 1);
  CKWinMemory data("", nullptr, 0);
  data.Create(-1);
  EXPECT_EQ(compressor.WriteEngineData(data), 0);
  // Two big-endian shorts: a 2, which ReadEngineData insists on, then the level. Reading them back
  // changes the expander's level from 4 to 3.
  EXPECT_EQ(data.data(), (std::vector<uint8_t>{0, 2, 0, 3}));
  CKLhDecompressor expander(4);
  data.Seek(0);
  EXPECT_EQ(expander.ReadEngineData(data), 0);
  EXPECT_EQ(expander.CompressionLevel(), 3);

  // The length is given explicitly because the data contains zero bytes. Its first short is 3
  // instead of 2.
  CKWinMemory bad("", "\x00\x03\x00\x01", 4);
  bad.Open();
  EXPECT_EQ(expander.ReadEngineData(bad), kCKAssertionError);
  EXPECT_NE(expander.status().detail().find("temp == 2"), std::string::npos);

  EXPECT_EQ(compressor.typeCode(), 1);
  EXPECT_EQ(compressor.typeName(), "LzHuff");
  EXPECT_EQ(compressor.tag(), 21);
  EXPECT_EQ(expander.tag(), 22);
  // Both the code 1 and -1 give a copy with the engine's settings, which the caller owns; the
  // other codes tried below give null.
  for (int16_t type : {1, -1}) {
    std::unique_ptr<CKCompressor> copy(compressor.Clone(type));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<CKLhCompressor*>(copy.get())->FailUncompressible(), 1);
    std::unique_ptr<CKDecompressor> expanderCopy(expander.Clone(type));
    EXPECT_EQ(static_cast<CKLhDecompressor*>(expanderCopy.get())->CompressionLevel(), 3);
  }
  EXPECT_EQ(compressor.Clone(2), nullptr);
  EXPECT_EQ(expander.Clone(0), nullptr);
}

}  // namespace
