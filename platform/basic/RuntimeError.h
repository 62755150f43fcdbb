#pragma once
// The runtime error that the engine, the control and the program raise and trap.
// Its numbers are those users see in result codes and message boxes.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace rt {

enum ErrorNumber : int32_t {
  kReturnWithoutGosub = 3,
  kInvalidArgument = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kFileAlreadyExists = 58,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kRenameAcrossDrives = 74,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
  kObjectVariableNotSet = 91,
  kInvalidFileFormat = 321,
  kInvalidPropertyValue = 380,
  kObjectDoesNotSupport = 438,
  kDuplicateKey = 457,
};

// The runtime's own text for an error number ("Application-defined or
// object-defined error" for numbers it has no text for).
std::string ErrorText(int32_t number);

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int32_t number);
  RuntimeError(int32_t number, std::string description);
  int32_t number() const { return number_; }
  const std::string& description() const { return description_; }

 private:
  int32_t number_;
  std::string description_;
};

[[noreturn]] void Raise(int32_t number);
[[noreturn]] void Raise(int32_t number, const std::string& description);

// The runtime error a failed system call stands for (ENOENT 53, ENOSPC 61, ...).
int32_t ErrorNumberOfErrno(int err);
[[noreturn]] void RaiseErrno(int err);

}  // namespace rt
