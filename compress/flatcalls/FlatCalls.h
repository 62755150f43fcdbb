#pragma once
// The kit's flat calls (library ck21fvb): the kit's objects behind opaque
// handles, for callers that bind the library at run time. A null handle is
// refused: calls that return a status give -1990, the others 0 or nothing.
// Each handle is used by one thread at a time.
#include <cstdint>

using CKHandle = void*;

// The library's entry points, exported whatever the build hides.
#pragma GCC visibility push(default)
extern "C" {

// A storage over a named file; nothing is opened yet. Null when memory runs out.
CKHandle newCKFile(const char* path);
// A memory storage named name over a copy of size bytes (size 0: empty and
// growable; bytes may then be null). Null when memory runs out.
CKHandle newCKWinMemoryVB32(const char* name, const uint8_t* bytes, int32_t size);
// An LzHuff compressor or expander; level -2 (the kit's default) is taken as 4.
CKHandle newCKLhCompressor(int16_t level, int16_t failUncompressible);
CKHandle newCKLhDecompressor(int16_t level);

// Compress all of input into output, or expand at most length compressed bytes
// (-1: no bound). Return 0 or a negative status code.
int32_t CKCompress(CKHandle compressor, CKHandle input, CKHandle output);
int32_t CKDecompress(CKHandle decompressor, CKHandle input, CKHandle output, int32_t length);

// Size in bytes once opened or written, -1 before (and for a null handle).
int32_t CKStorageGetSize(CKHandle storage);
// Opens a storage for reading from its start. Returns 0 or a status code.
int32_t CKStorageOpen(CKHandle storage);
// Opens a storage for writing from its start, emptied, holding at most
// maxSize bytes (-1: no bound); an engine then leaves it open. Returns 0 or a
// status code.
int32_t CKStorageCreate(CKHandle storage, int32_t maxSize);
// Closes an open storage. Returns 0 or a status code.
int32_t CKStorageClose(CKHandle storage);
// Copies up to count bytes from the current position; returns the number copied.
int32_t CKStorageReadBufferVB32(CKHandle storage, uint8_t* bytes, int32_t count);

int16_t CKLhCompressorLevel(CKHandle compressor);
int16_t CKLhDecompressorLevel(CKHandle decompressor);

void deleteCKStorage(CKHandle storage);
void deleteCKCompressor(CKHandle compressor);
void deleteCKDecompressor(CKHandle decompressor);

}  // extern "C"
#pragma GCC visibility pop
