/*
 * Runs the compression kit through its table of flat calls, using plain handles instead of C++
 * objects. Input and output are both memory storages, an engine handle moves bytes from one to the
 * other, and each handle is released by hand with the delete call of its kind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "CKStatus.h"
#include "KitLoader.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Compresses or expands through the loaded flat calls, the way the engine does.
Bytes RunThroughMemory(const compkit::FlatCalls& kit, const Bytes& input, bool compress) {
  CKHandle in = kit.newCKWinMemoryVB32("input string", input.data(), static_cast<int32_t>(input.size()));
  CKHandle out = kit.newCKWinMemoryVB32("temp file in memory", nullptr, 0);
  if (compress) {
    CKHandle compressor = kit.newCKLhCompressor(0, 0);
    kit.CKCompress(compressor, in, out);
    kit.deleteCKCompressor(compressor);
  } else {
    CKHandle expander = kit.newCKLhDecompressor(4);
    // A storage over given bytes has no size until it is opened, so the expansion below gets -1 as
    // its length, which sets no bound.
    EXPECT_EQ(kit.CKStorageGetSize(in), -1);
    kit.CKDecompress(expander, in, out, kit.CKStorageGetSize(in));
    kit.deleteCKDecompressor(expander);
  }
  // The engine has closed its output by now; a closed storage keeps its size but must be opened
  // again for reading.
  Bytes result(static_cast<size_t>(kit.CKStorageGetSize(out)));
  kit.CKStorageOpen(out);
  kit.CKStorageReadBufferVB32(out, result.data(), static_cast<int32_t>(result.size()));
  kit.deleteCKStorage(in);
  kit.deleteCKStorage(out);
  return result;
}

TEST(KitFlatCalls, LoadByAbsolutePathAndCompressAbc) {
  std::string path = compkit::FlatCallLibraryPath();
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
  const compkit::FlatCalls& kit = compkit::KitFlatCalls();
  Bytes packed = RunThroughMemory(kit, Bytes{'a', 'b', 'c'}, true);
  // The first 16 bits are the block's symbol count, 0x0004: three literals and the end symbol.
  EXPECT_EQ(packed, (Bytes{0x00, 0x04, 0x28, 0x05, 0x3F, 0xF1, 0x37, 0xB0, 0xD0, 0x00, 0x6C}));
  EXPECT_EQ(RunThroughMemory(kit, packed, false), (Bytes{'a', 'b', 'c'}));
}

TEST(KitFlatCalls, DefaultLevelAndNullHandles) {
  const compkit::FlatCalls& kit = compkit::KitFlatCalls();
  CKHandle compressor = kit.newCKLhCompressor(-2, 0);
  CKHandle expander = kit.newCKLhDecompressor(-2);
  EXPECT_EQ(kit.CKLhCompressorLevel(compressor), 4);
  EXPECT_EQ(kit.CKLhDecompressorLevel(expander), 4);
  EXPECT_EQ(kit.CKCompress(compressor, nullptr, nullptr), kCKIllegalParameter);
  EXPECT_EQ(kit.CKStorageGetSize(nullptr), -1);
  kit.deleteCKCompressor(compressor);
  kit.deleteCKDecompressor(expander);
}

}  // namespace
