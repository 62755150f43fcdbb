// The engine's compression members. They reach the LzHuff engine only through
// the compression kit's flat calls (ck21fvb, bound at the first call), as file
// or memory storages that are created and deleted here. The public members do
// not look at the kit's statuses: a source that cannot be opened leaves an
// empty destination.
#include "CompressionMembers.h"

#include <memory>

#include "KitLoader.h"

namespace engine {

namespace {

constexpr int16_t kCompressionLevel = 0;
constexpr int16_t kFailUncompressible = 0;
constexpr int16_t kExpansionLevel = 4;

// Owns one kit handle and gives it back with the matching delete call.
class KitHandle {
 public:
  KitHandle(CKHandle handle, void (*release)(CKHandle)) : handle_(handle), release_(release) {}
  ~KitHandle() {
    if (handle_ != nullptr) release_(handle_);
  }
  KitHandle(const KitHandle&) = delete;
  KitHandle& operator=(const KitHandle&) = delete;
  CKHandle get() const { return handle_; }

 private:
  CKHandle handle_;
  void (*release_)(CKHandle);
};

KitHandle FileStorage(const compkit::FlatCalls& kit, const std::string& path) {
  return KitHandle(kit.newCKFile(path.c_str()), kit.deleteCKStorage);
}

KitHandle MemoryStorage(const compkit::FlatCalls& kit, const char* name, const std::string& bytes) {
  return KitHandle(kit.newCKWinMemoryVB32(name, reinterpret_cast<const uint8_t*>(bytes.data()),
                                          static_cast<int32_t>(bytes.size())),
                   kit.deleteCKStorage);
}

KitHandle Compressor(const compkit::FlatCalls& kit) {
  return KitHandle(kit.newCKLhCompressor(kCompressionLevel, kFailUncompressible), kit.deleteCKCompressor);
}

KitHandle Expander(const compkit::FlatCalls& kit) {
  return KitHandle(kit.newCKLhDecompressor(kExpansionLevel), kit.deleteCKDecompressor);
}

// The whole content of a storage that has been written and closed.
std::string StorageBytes(const compkit::FlatCalls& kit, const KitHandle& storage) {
  int32_t size = kit.CKStorageGetSize(storage.get());
  if (size <= 0) return {};
  std::string bytes(static_cast<size_t>(size), '\0');
  kit.CKStorageOpen(storage.get());
  int32_t got = kit.CKStorageReadBufferVB32(storage.get(), reinterpret_cast<uint8_t*>(bytes.data()), size);
  bytes.resize(static_cast<size_t>(got > 0 ? got : 0));
  return bytes;
}

}  // namespace

int32_t CompressFileExtern(const std::string& sourceFile, const std::string& destinationFile) {
  CompressFileStatus(sourceFile, destinationFile);
  return 0;
}

int32_t CompressFileStatus(const std::string& sourceFile, const std::string& destinationFile) {
  const compkit::FlatCalls& kit = compkit::KitFlatCalls();
  KitHandle source = FileStorage(kit, sourceFile);
  KitHandle destination = FileStorage(kit, destinationFile);
  KitHandle compressor = Compressor(kit);
  return kit.CKCompress(compressor.get(), source.get(), destination.get());
}

int32_t DecompressFileExtern(const std::string& sourceFile, const std::string& destinationFile) {
  const compkit::FlatCalls& kit = compkit::KitFlatCalls();
  KitHandle expander = Expander(kit);
  KitHandle source = FileStorage(kit, sourceFile);
  KitHandle destination = FileStorage(kit, destinationFile);
  // The size of a storage nobody has opened is -1: the expansion is not
  // bounded and ends at the stream's end symbol.
  kit.CKDecompress(expander.get(), source.get(), destination.get(), kit.CKStorageGetSize(source.get()));
  return 0;
}

void DecompressFileBounded(const std::string& sourceFile, const std::string& destinationFile, int32_t maxBytes) {
  const compkit::FlatCalls& kit = compkit::KitFlatCalls();
  KitHandle expander = Expander(kit);
  KitHandle source = FileStorage(kit, sourceFile);
  KitHandle destination = FileStorage(kit, destinationFile);
  // Opened here, the destination stays open through the expansion, which
  // stops at the bound with a short write.
  kit.CKStorageCreate(destination.get(), maxBytes);
  kit.CKDecompress(expander.get(), source.get(), destination.get(), kit.CKStorageGetSize(source.get()));
  kit.CKStorageClose(destination.get());
}

std::string CompressMemExtern(const std::string& source) {
  const compkit::FlatCalls& kit = compkit::KitFlatCalls();
  KitHandle input = MemoryStorage(kit, "input string", source);
  KitHandle output = MemoryStorage(kit, "temp file in memory", {});
  KitHandle compressor = Compressor(kit);
  kit.CKCompress(compressor.get(), input.get(), output.get());
  return StorageBytes(kit, output);
}

std::string DecompressMemExtern(const std::string& source) {
  const compkit::FlatCalls& kit = compkit::KitFlatCalls();
  KitHandle input = MemoryStorage(kit, "input string", source);
  KitHandle output = MemoryStorage(kit, "temp file in memory", {});
  KitHandle expander = Expander(kit);
  kit.CKDecompress(expander.get(), input.get(), output.get(), kit.CKStorageGetSize(input.get()));
  return StorageBytes(kit, output);
}

}  // namespace engine
