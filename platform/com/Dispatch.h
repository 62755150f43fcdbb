#pragma once
// Late-bound calls: members are found by name (without regard to case) or by
// dispatch number, and called as a method, a property get or a property let.
// A failed call carries the runtime error number and text back to the caller
// in an exception record.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "RuntimeError.h"
#include "Unknown.h"

namespace com {

class Variant;
using DispId = int32_t;

// What a call may be; a caller that does not know whether a name is a method
// or a property asks for both (kMethod | kPropertyGet).
enum InvokeKind : uint16_t { kMethod = 1, kPropertyGet = 2, kPropertyLet = 4 };

// The runtime's number for a failure that has no number of its own.
inline constexpr int32_t kAutomationError = 440;

// The runtime error that made a call fail, as the caller is to see it.
struct ExceptionInfo {
  int32_t number = 0;
  std::string description;
  std::string source;  // the ProgID of the class that failed
};

inline constexpr Guid kIidIDispatch = Guid::FromText("{BAC4EB8F-F61D-4007-8B76-B7A8707130D9}");

class IDispatch : public IUnknown {
 public:
  static constexpr Guid kIid = kIidIDispatch;
  virtual HResult GetIdOfName(std::string_view name, DispId* id) = 0;
  // `args` are in the order the member declares them (the property value of a
  // let last); a by-reference argument may be changed in place. `result` and
  // `exception` may be null. kException means *exception was filled.
  virtual HResult Invoke(DispId id, uint16_t kinds, std::span<Variant> args, Variant* result,
                         ExceptionInfo* exception) = 0;
};

// The runtime error behind a failure code: 438 for an unknown member, 450 for
// a wrong argument count, 449 for a missing argument, 13 for a type mismatch,
// 429 for a class that cannot be created, 430 for a missing interface.
int32_t ErrorNumberOfResult(HResult hr);
ExceptionInfo ExceptionOf(const rt::RuntimeError& error, std::string source = {});
// Raises the runtime error of a failed call: the exception record's when the
// result is kException, else the one the result stands for.
[[noreturn]] void RaiseFailedCall(HResult hr, const ExceptionInfo& exception);

}  // namespace com
