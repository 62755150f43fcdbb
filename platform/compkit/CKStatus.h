#pragma once
// The compression kit's status: a code (0, or negative for an error) with a
// detail text. Engines and storages each own one; an error stays until another
// error replaces it, so a later successful call does not clear it.
#include <cstdint>
#include <string>

enum CKStatusCode : int32_t {
  kCKSuccess = 0,
  kCKInternalError = -1989,
  kCKIllegalParameter = -1990,
  kCKSeekError = -1991,
  kCKWriteError = -1992,
  kCKReadError = -1993,
  kCKOpenError = -1994,
  kCKAssertionError = -1998,
  kCKMemoryAllocationFailure = -1999,
};

// The kit's name for a status code ("Read error", ...); "Unknown status" for
// codes it does not know.
const char* CKStatusName(int32_t code);

class CKStatus {
 public:
  int32_t code() const { return code_; }
  const std::string& detail() const { return detail_; }
  bool IsError() const { return code_ < 0; }

  // Records an error; the detail is a printf format with its arguments.
  // Returns the code. Not safe to call from two threads on one object.
  int32_t SetError(int32_t code, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void CopyFrom(const CKStatus& other);

 private:
  int32_t code_ = kCKSuccess;
  std::string detail_;
};
