/*
 * Exposes the storages and the LzHuff engines as C functions over untyped handles. A caller
 * creates the storages and an engine, passes them to CKCompress or CKDecompress, and releases each
 * handle with the delete function of its kind. The casts check nothing, so a handle must be of the
 * kind the function expects.
 */
#include "FlatCalls.h"

#include <new>

#include "CKFile.h"
#include "CKLhCompressor.h"
#include "CKLhDecompressor.h"
#include "CKWinMemory.h"
#include "LzHuffFormat.h"

namespace {

// Turns -2 into 4 and passes other levels on unchecked; a decompressor rejects an unusable one
// only when Decompress runs.
int16_t ResolveLevel(int16_t level) { return level == lzhuff::kKitDefaultLevel ? lzhuff::kDefaultLevel : level; }

CKStorage* AsStorage(CKHandle handle) { return static_cast<CKStorage*>(handle); }

}  // namespace

extern "C" {

CKHandle newCKFile(const char* path) { return path ? new (std::nothrow) CKFile(path) : nullptr; }

CKHandle newCKWinMemoryVB32(const char* name, const uint8_t* bytes, int32_t size) {
  if (size < 0 || (size > 0 && bytes == nullptr)) return nullptr;
  // A nothrow new would cover only the object's own allocation; the catch also turns a bad_alloc
  // thrown inside the constructor into null.
  try {
    return new CKWinMemory(name ? name : "", bytes, size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CKHandle newCKLhCompressor(int16_t level, int16_t failUncompressible) {
  return new (std::nothrow) CKLhCompressor(ResolveLevel(level), failUncompressible);
}

CKHandle newCKLhDecompressor(int16_t level) { return new (std::nothrow) CKLhDecompressor(ResolveLevel(level)); }

int32_t CKCompress(CKHandle compressor, CKHandle input, CKHandle output) {
  if (!compressor || !input || !output) return kCKIllegalParameter;
  return static_cast<CKLhCompressor*>(compressor)->Compress(*AsStorage(input), *AsStorage(output));
}

// A negative length sets no limit on the input taken; otherwise it caps the compressed bytes read,
// or the bytes copied at the stored level.
int32_t CKDecompress(CKHandle decompressor, CKHandle input, CKHandle output, int32_t length) {
  if (!decompressor || !input || !output) return kCKIllegalParameter;
  return static_cast<CKLhDecompressor*>(decompressor)->Decompress(*AsStorage(input), *AsStorage(output), length);
}

int32_t CKStorageGetSize(CKHandle storage) { return storage ? AsStorage(storage)->GetSize() : -1; }

int32_t CKStorageOpen(CKHandle storage) { return storage ? AsStorage(storage)->Open() : kCKIllegalParameter; }

int32_t CKStorageCreate(CKHandle storage, int32_t maxSize) {
  return storage ? AsStorage(storage)->Create(maxSize) : kCKIllegalParameter;
}

int32_t CKStorageClose(CKHandle storage) { return storage ? AsStorage(storage)->Close() : kCKIllegalParameter; }

int32_t CKStorageReadBufferVB32(CKHandle storage, uint8_t* bytes, int32_t count) {
  if (!storage || !bytes) return 0;
  return AsStorage(storage)->ReadBuffer(bytes, count);
}

int16_t CKLhCompressorLevel(CKHandle compressor) {
  return compressor ? static_cast<CKLhCompressor*>(compressor)->CompressionLevel() : 0;
}

int16_t CKLhDecompressorLevel(CKHandle decompressor) {
  return decompressor ? static_cast<CKLhDecompressor*>(decompressor)->CompressionLevel() : 0;
}

// Null is accepted by these three, since deleting a null pointer does nothing.
void deleteCKStorage(CKHandle storage) { delete AsStorage(storage); }
void deleteCKCompressor(CKHandle compressor) { delete static_cast<CKLhCompressor*>(compressor); }
void deleteCKDecompressor(CKHandle decompressor) { delete static_cast<CKLhDecompressor*>(decompressor); }

}  // extern "C"
