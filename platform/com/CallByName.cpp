/*
 * Looks a member up by name and invokes it by the number found, raising a failure of either step
 * as a runtime error. The get and let helpers take the same path.
 */
#include "CallByName.h"

namespace com {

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
  // The span points at the local parameter, which outlives the call.
  CallByName(object, name, kPropertyLet, std::span<Variant>(&value, 1));
}

}  // namespace com
