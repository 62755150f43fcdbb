#pragma once
// The base of every in-process interface: reference counting and asking an
// object for another of its interfaces by identifier. Result codes are 32-bit
// values, negative for failure, with the customary numbers.
#include <atomic>
#include <cstdint>
#include <utility>

#include "Guid.h"

namespace com {

using HResult = int32_t;

constexpr HResult Code(uint32_t bits) { return static_cast<HResult>(bits); }

inline constexpr HResult kOk = 0;
inline constexpr HResult kFalse = 1;
inline constexpr HResult kNoInterface = Code(0x80004002);
inline constexpr HResult kPointer = Code(0x80004003);
inline constexpr HResult kFail = Code(0x80004005);
inline constexpr HResult kMemberNotFound = Code(0x80020003);
inline constexpr HResult kTypeMismatch = Code(0x80020005);
inline constexpr HResult kUnknownName = Code(0x80020006);
inline constexpr HResult kException = Code(0x80020009);
inline constexpr HResult kBadParamCount = Code(0x8002000E);
inline constexpr HResult kParamNotOptional = Code(0x8002000F);
inline constexpr HResult kNoAggregation = Code(0x80040110);
inline constexpr HResult kClassNotAvailable = Code(0x80040111);
inline constexpr HResult kClassNotRegistered = Code(0x80040154);
inline constexpr HResult kSelfRegTypeLibrary = Code(0x80040200);  // type library not registered
inline constexpr HResult kSelfRegClass = Code(0x80040201);        // class not registered

constexpr bool Failed(HResult hr) { return hr < 0; }

inline constexpr Guid kIidIUnknown = Guid::FromText("{789B1DE6-9264-4205-81B1-E28494165585}");

class IUnknown {
 public:
  static constexpr Guid kIid = kIidIUnknown;
  // On success *out holds a counted reference; on failure it is null.
  virtual HResult QueryInterface(const Guid& iid, void** out) = 0;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

// The count of live objects and locks of one library; it may be unloaded when
// the count is 0. Each shared library links its own copy of this layer and so
// keeps its own count.
inline std::atomic<long>& ServerLocks() {
  static std::atomic<long> locks{0};
  return locks;
}

// A counted reference to an interface.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Takes a new reference of its own.
  explicit Ref(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  // Takes over a reference the caller already holds (a factory's result).
  static Ref Adopt(T* p) {
    Ref r;
    r.p_ = p;
    return r;
  }
  Ref(const Ref& o) : Ref(o.p_) {}
  Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  Ref& operator=(Ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~Ref() {
    if (p_) p_->Release();
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }

 private:
  T* p_ = nullptr;
};

// Asks `from` for interface T; empty when it has none.
template <class T>
Ref<T> QueryAs(IUnknown* from) {
  void* out = nullptr;
  if (!from || Failed(from->QueryInterface(T::kIid, &out))) return nullptr;
  return Ref<T>::Adopt(static_cast<T*>(out));
}

}  // namespace com
