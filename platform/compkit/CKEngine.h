#pragma once
// The compression kit's engine bases. An engine has a type code, a type name
// and its own status; compressors and expanders derive from the two bases
// below and work between two storages. An engine object is used by one thread
// at a time; separate objects share nothing.
#include <cstdint>
#include <string>

#include "CKStatus.h"
#include "CKStorage.h"

class CKEngine {
 public:
  CKEngine(int16_t typeCode, std::string typeName) : typeCode_(typeCode), typeName_(std::move(typeName)) {}
  virtual ~CKEngine() = default;
  CKEngine(const CKEngine&) = delete;
  CKEngine& operator=(const CKEngine&) = delete;

  int16_t typeCode() const { return typeCode_; }
  const std::string& typeName() const { return typeName_; }
  CKStatus& status() { return status_; }
  const CKStatus& status() const { return status_; }

  // Engine parameters as archives keep them. Return 0 or a status code.
  virtual int32_t WriteEngineData(CKStorage& storage) = 0;
  virtual int32_t ReadEngineData(CKStorage& storage) = 0;

 private:
  int16_t typeCode_;
  std::string typeName_;
  CKStatus status_;
};

class CKCompressor : public CKEngine {
 public:
  using CKEngine::CKEngine;
  // A new compressor of the same kind and settings for an engine type, or null.
  virtual CKCompressor* Clone(int16_t engineType) const = 0;
  // Compresses all of input into output. Returns 0 or a negative status code.
  virtual int32_t Compress(CKStorage& input, CKStorage& output) = 0;
};

class CKDecompressor : public CKEngine {
 public:
  using CKEngine::CKEngine;
  virtual CKDecompressor* Clone(int16_t engineType) const = 0;
  // Expands input into output, reading at most length compressed bytes
  // (-1: no bound). Returns 0 or a negative status code.
  virtual int32_t Decompress(CKStorage& input, CKStorage& output, int32_t length) = 0;
};

// Opens the storages of one engine call: the input for reading and the output
// for writing, each only when not already open; closes exactly those it opened
// when it goes out of scope.
class CKOpenFiles {
 public:
  CKOpenFiles(CKStorage& input, CKStorage& output);
  ~CKOpenFiles();
  CKOpenFiles(const CKOpenFiles&) = delete;
  CKOpenFiles& operator=(const CKOpenFiles&) = delete;

 private:
  CKStorage& input_;
  CKStorage& output_;
  bool openedInput_ = false;
  bool openedOutput_ = false;
};
