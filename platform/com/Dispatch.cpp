#include "Dispatch.h"

#include "Variant.h"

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
    default: return kAutomationError;
  }
}

ExceptionInfo ExceptionOf(const rt::RuntimeError& error, std::string source) {
  return ExceptionInfo{error.number(), error.description(), std::move(source)};
}

void RaiseFailedCall(HResult hr, const ExceptionInfo& exception) {
  if (hr == kException) rt::Raise(exception.number, exception.description);
  int32_t number = ErrorNumberOfResult(hr);
  switch (number) {
    case kWrongArgumentCount: rt::Raise(number, "Wrong number of arguments or invalid property assignment");
    case kNoSuchInterface: rt::Raise(number, "Class does not support Automation or does not support expected interface");
    default: rt::Raise(number);
  }
}

Variant CallByName(IDispatch& object, std::string_view name, uint16_t kinds, std::span<Variant> args) {
  ExceptionInfo exception;
  DispId id = 0;
  HResult hr = object.GetIdOfName(name, &id);
  if (Failed(hr)) RaiseFailedCall(hr, exception);
  Variant result;
  hr = object.Invoke(id, kinds, args, &result, &exception);
  if (Failed(hr)) RaiseFailedCall(hr, exception);
  return result;
}

Variant GetProperty(IDispatch& object, std::string_view name) { return CallByName(object, name, kPropertyGet, {}); }

void LetProperty(IDispatch& object, std::string_view name, Variant value) {
  CallByName(object, name, kPropertyLet, std::span<Variant>(&value, 1));
}

}  // namespace com
