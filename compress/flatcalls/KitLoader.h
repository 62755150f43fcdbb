#pragma once
// Binds the kit's flat-call library ck21fvb at run time, by absolute path from
// the folder that holds the kit library (the build's lib folder, or beside the
// engine once installed).
#include <string>

#include "FlatCalls.h"

namespace compkit {

struct FlatCalls {
  decltype(&::newCKFile) newCKFile;
  decltype(&::newCKWinMemoryVB32) newCKWinMemoryVB32;
  decltype(&::newCKLhCompressor) newCKLhCompressor;
  decltype(&::newCKLhDecompressor) newCKLhDecompressor;
  decltype(&::CKCompress) CKCompress;
  decltype(&::CKDecompress) CKDecompress;
  decltype(&::CKStorageGetSize) CKStorageGetSize;
  decltype(&::CKStorageOpen) CKStorageOpen;
  decltype(&::CKStorageCreate) CKStorageCreate;
  decltype(&::CKStorageClose) CKStorageClose;
  decltype(&::CKStorageReadBufferVB32) CKStorageReadBufferVB32;
  decltype(&::CKLhCompressorLevel) CKLhCompressorLevel;
  decltype(&::CKLhDecompressorLevel) CKLhDecompressorLevel;
  decltype(&::deleteCKStorage) deleteCKStorage;
  decltype(&::deleteCKCompressor) deleteCKCompressor;
  decltype(&::deleteCKDecompressor) deleteCKDecompressor;
};

// The flat calls, loading the library at the first call. A library that
// cannot be loaded raises runtime error 53 ("File not found: ck21fvb"), a
// missing entry point 453; a later call tries again. Safe from two threads.
const FlatCalls& KitFlatCalls();

// The absolute path the library is loaded from.
std::string FlatCallLibraryPath();

}  // namespace compkit
