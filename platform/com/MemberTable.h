#pragma once
// A class describes its members once, in interface order, in one constant
// table: dispatch number, name, kind, argument and result types, and the call.
// The same table serves calls by name and by number and the type-library
// description. Property get and let of one name share a dispatch number.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "Dispatch.h"
#include "Strings.h"
#include "Variant.h"

namespace com {

enum class ValueType : uint8_t { Void, Int16, Int32, Bool, Double, String, Bytes, Object, Variant };

struct ArgInfo {
  const char* name;
  ValueType type;
  bool byRef = false;
  bool optional = false;
};

template <class T>
struct Member {
  DispId id;
  const char* name;
  InvokeKind kind;
  ValueType type;  // the result of a method or get; the value of a let
  std::span<const ArgInfo> args;
  // Called with the arguments already converted to their declared types.
  void (*call)(T& self, std::span<Variant> args, Variant& result);
};

// The value converted to a declared type (raises 13 or 6 as the runtime does).
Variant ConvertTo(const Variant& value, ValueType type);

// Finds `name` without regard to case.
template <class T>
HResult IdOfName(std::span<const Member<T>> table, std::string_view name, DispId* id) {
  for (const auto& m : table) {
    if (rt::EqualsNoCase(m.name, std::string(name))) {
      *id = m.id;
      return kOk;
    }
  }
  return kUnknownName;
}

namespace detail {

template <class T>
const Member<T>* FindMember(std::span<const Member<T>> table, DispId id, uint16_t kinds) {
  for (const auto& m : table)
    if (m.id == id && (m.kind & kinds)) return &m;
  return nullptr;
}

// Checks the count (too many is kBadParamCount, a required one left out
// kParamNotOptional), fills left-out optional arguments with Missing and
// converts the rest; an argument that does not convert fails the call.
inline HResult PrepareArguments(std::span<const ArgInfo> declared, std::span<Variant> given,
                                std::vector<Variant>& actual) {
  if (given.size() > declared.size()) return kBadParamCount;
  actual.resize(declared.size(), Variant::Missing());
  for (size_t i = 0; i < declared.size(); ++i) {
    bool left_out = i >= given.size() || given[i].IsMissing();
    if (left_out && !declared[i].optional) return kParamNotOptional;
    if (!left_out) actual[i] = ConvertTo(given[i], declared[i].type);
  }
  return kOk;
}

}  // namespace detail

// Runs member `id` of `self` through its table. Runtime errors raised by the
// member come back as kException with the record filled.
template <class T>
HResult InvokeMember(T& self, std::span<const Member<T>> table, const char* source, DispId id, uint16_t kinds,
                     std::span<Variant> args, Variant* result, ExceptionInfo* exception) {
  const Member<T>* m = detail::FindMember(table, id, kinds);
  if (!m) return kMemberNotFound;
  try {
    std::vector<Variant> actual;
    if (HResult hr = detail::PrepareArguments(m->args, args, actual); Failed(hr)) return hr;
    Variant r;
    m->call(self, actual, r);
    for (size_t i = 0; i < args.size(); ++i)
      if (m->args[i].byRef && !args[i].IsMissing()) args[i] = actual[i];
    if (result) *result = (m->kind == kPropertyLet) ? Variant() : r;
    return kOk;
  } catch (const rt::RuntimeError& e) {
    if (exception) *exception = ExceptionOf(e, source);
  } catch (const std::bad_alloc&) {
    if (exception) *exception = ExceptionOf(rt::RuntimeError(rt::kOutOfMemory), source);
  } catch (const std::exception& e) {
    if (exception) *exception = ExceptionOf(rt::RuntimeError(kAutomationError, e.what()), source);
  }
  return kException;
}

// The reference count, the interface query and the dispatch of an object whose
// class `Derived` provides `static std::span<const Member<Target>> Members()`
// and `static constexpr const char* kProgId`. The table's calls take `Target`:
// the class itself, or the interface when the table describes an interface.
template <class Derived, class Interface, class Target = Derived>
class DispatchObject : public Interface {
 public:
  DispatchObject() { ++ServerLocks(); }
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  HResult QueryInterface(const Guid& iid, void** out) override {
    if (!out) return kPointer;
    if (iid == kIidIUnknown || iid == kIidIDispatch || iid == Interface::kIid) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return kOk;
    }
    *out = nullptr;
    return kNoInterface;
  }
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
    uint32_t left = --references_;
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }
  HResult GetIdOfName(std::string_view name, DispId* id) override {
    return IdOfName(Derived::Members(), name, id);
  }
  HResult Invoke(DispId id, uint16_t kinds, std::span<Variant> args, Variant* result,
                 ExceptionInfo* exception) override {
    return InvokeMember<Target>(static_cast<Derived&>(*this), Derived::Members(), Derived::kProgId, id, kinds, args, result,
                        exception);
  }

 protected:
  ~DispatchObject() override { --ServerLocks(); }

 private:
  std::atomic<uint32_t> references_{0};
};

}  // namespace com
