/*
 * Pairs status codes with names and stores the latest error as a code and a formatted text. The
 * names come from a plain search of a small table, so a new code needs a row there.
 */
#include "CKStatus.h"

#include <cstdarg>
#include <cstdio>

namespace {

struct StatusName {
  int32_t code;
  const char* name;
};

constexpr StatusName kStatusNames[] = {
    {kCKSuccess, "No error"},
    {kCKInternalError, "Internal error"},
    {kCKIllegalParameter, "Illegal parameter"},
    {kCKSeekError, "Seek error"},
    {kCKWriteError, "Write error"},
    {kCKReadError, "Read error"},
    {kCKOpenError, "Open error"},
    {kCKAssertionError, "Assertion error"},
    {kCKMemoryAllocationFailure, "Memory allocation failure"},
};

}  // namespace

const char* CKStatusName(int32_t code) {
  for (const StatusName& entry : kStatusNames) {
    if (entry.code == code) return entry.name;
  }
  return "Unknown status";
}

int32_t CKStatus::SetError(int32_t code, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  // Formatting ends before detail_ is assigned, so an argument may point into the old detail; text
  // beyond 511 characters is cut.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  code_ = code;
  detail_ = text;
  return code_;
}

void CKStatus::CopyFrom(const CKStatus& other) {
  code_ = other.code_;
  detail_ = other.detail_;
}
