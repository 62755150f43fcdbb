/*
 * Turns error numbers into RuntimeError exceptions that carry both the number and a text. A failed
 * system call's errno enters at RaiseErrno, which maps it to a runtime number through
 * ErrorNumberOfErrno; Raise then throws, and ErrorText supplies the wording unless the caller
 * brings its own.
 */
#include "RuntimeError.h"

#include <cerrno>
#include <utility>

namespace rt {

std::string ErrorText(int32_t number) {
  switch (number) {
    case 3: return "Return without GoSub";
    case 5: return "Invalid procedure call or argument";
    case 6: return "Overflow";
    case 7: return "Out of memory";
    case 9: return "Subscript out of range";
    case 10: return "This array is fixed or temporarily locked";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 28: return "Out of stack space";
    case 48: return "Error in loading DLL";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case 61: return "Disk full";
    case 62: return "Input past end of file";
    case 67: return "Too many files";
    case 68: return "Device unavailable";
    case 70: return "Permission denied";
    case 71: return "Disk not ready";
    case 74: return "Can't rename with different drive";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    case 91: return "Object variable or With block variable not set";
    case 94: return "Invalid use of Null";
    case 321: return "Invalid file format";
    case 380: return "Invalid property value";
    case 424: return "Object required";
    case 429: return "ActiveX component can't create object";
    case 438: return "Object doesn't support this property or method";
    case 440: return "Automation error";
    case 449: return "Argument not optional";
    case 453: return "Specified DLL function not found";
    case 457: return "This key is already associated with an element of this collection";
    // Numbers outside the table get a general text too, so an error raised by number alone never
    // has an empty description.
    default: return "Application-defined or object-defined error";
  }
}

RuntimeError::RuntimeError(int32_t number) : RuntimeError(number, ErrorText(number)) {}

// The base class is initialised first and copies the text for what(); only after that may
// description_ take it by move.
RuntimeError::RuntimeError(int32_t number, std::string description)
    : std::runtime_error(description), number_(number), description_(std::move(description)) {}

void Raise(int32_t number) { throw RuntimeError(number); }
void Raise(int32_t number, const std::string& description) { throw RuntimeError(number, description); }

int32_t ErrorNumberOfErrno(int err) {
  switch (err) {
    // ENOENT also comes when a parent folder is missing, so that case reports a missing file;
    // kPathNotFound needs a path component that is not a folder.
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return kPermissionDenied;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    case EEXIST: return kFileAlreadyExists;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case ENOMEM: return kOutOfMemory;
    case EIO: return kDeviceIoError;
    case ENXIO:
    case ENODEV: return kDeviceUnavailable;
    case ENOMEDIUM: return kDiskNotReady;
    case EXDEV: return kRenameAcrossDrives;
    case ENAMETOOLONG:
    case EINVAL: return kBadFileNameOrNumber;
    // Unlisted values, 0 among them, still give an error number, so RaiseErrno throws whatever it
    // is passed.
    default: return kPathFileAccessError;
  }
}

// Works from the value handed in rather than reading errno, which a later library call may change.
void RaiseErrno(int err) { Raise(ErrorNumberOfErrno(err)); }

}  // namespace rt
