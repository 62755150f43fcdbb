/*
 * Carries runtime errors across a late-bound call. The called side packs a caught error into a
 * record with ExceptionOf, and RaiseFailedCall raises it again for the caller. Without a record,
 * the result code is mapped to a number instead.
 */
#include "Dispatch.h"

namespace com {

namespace {
constexpr int32_t kWrongArgumentCount = 450;
constexpr int32_t kNoSuchInterface = 430;
}  // namespace

int32_t ErrorNumberOfResult(HResult hr) {
  switch (hr) {
    case kUnknownName:
    case kMemberNotFound: return rt::kObjectDoesNotSupport;
    case kBadParamCount: return kWrongArgumentCount;
    case kParamNotOptional: return 449;
    case kTypeMismatch: return rt::kTypeMismatch;
    case kClassNotRegistered:
    case kClassNotAvailable: return 429;
    case kNoInterface: return kNoSuchInterface;
    // Result codes not listed above become 440.
    default: return kAutomationError;
  }
}

ExceptionInfo ExceptionOf(const rt::RuntimeError& error, std::string source) {
  return ExceptionInfo{error.number(), error.description(), std::move(source)};
}

void RaiseFailedCall(HResult hr, const ExceptionInfo& exception) {
  // The record is read for kException alone, and its source is not passed on.
  if (hr == kException) rt::Raise(exception.number, exception.description);
  int32_t number = ErrorNumberOfResult(hr);
  switch (number) {
    case kWrongArgumentCount: rt::Raise(number, "Wrong number of arguments or invalid property assignment");
    case kNoSuchInterface: rt::Raise(number, "Class does not support Automation or does not support expected interface");
    default: rt::Raise(number);
  }
}

}  // namespace com
