#pragma once
// Class factories: the object a library hands out for each of its classes,
// which makes new instances. A class whose creation raises a runtime error
// reports it through the exception record.
#include "Dispatch.h"

namespace com {

inline constexpr Guid kIidIClassFactory = Guid::FromText("{57595505-C2E4-4B3B-8415-931B4BE5C9D7}");

class IClassFactory : public IUnknown {
 public:
  static constexpr Guid kIid = kIidIClassFactory;
  virtual HResult CreateInstance(const Guid& iid, void** out, ExceptionInfo* exception) = 0;
  virtual HResult LockServer(bool lock) = 0;
};

// The factory of class T (default-constructible, a DispatchObject).
template <class T>
class ClassFactory final : public IClassFactory {
 public:
  ClassFactory() { ++ServerLocks(); }
  HResult QueryInterface(const Guid& iid, void** out) override {
    if (!out) return kPointer;
    if (iid == kIidIUnknown || iid == kIidIClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return kOk;
    }
    *out = nullptr;
    return kNoInterface;
  }
  uint32_t AddRef() override { return ++references_; }
  uint32_t Release() override {
    uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HResult CreateInstance(const Guid& iid, void** out, ExceptionInfo* exception) override {
    if (!out) return kPointer;
    *out = nullptr;
    try {
      Ref<T> instance(new T());
      return instance->QueryInterface(iid, out);
    } catch (const rt::RuntimeError& e) {
      if (exception) *exception = ExceptionOf(e, T::kProgId);
    } catch (const std::bad_alloc&) {
      if (exception) *exception = ExceptionOf(rt::RuntimeError(rt::kOutOfMemory), T::kProgId);
    } catch (const std::exception& e) {
      if (exception) *exception = ExceptionOf(rt::RuntimeError(kAutomationError, e.what()), T::kProgId);
    }
    return kException;
  }
  HResult LockServer(bool lock) override {
    lock ? ++ServerLocks() : --ServerLocks();
    return kOk;
  }

  // A new factory holding one reference, for a library's class list.
  static IClassFactory* New() {
    auto* f = new ClassFactory();
    f->AddRef();
    return f;
  }

 private:
  ~ClassFactory() override { --ServerLocks(); }
  std::atomic<uint32_t> references_{0};
};

}  // namespace com
