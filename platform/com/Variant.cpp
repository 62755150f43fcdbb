/*
 * Holds one value of a tagged type and converts it on request. Each factory sets the tag and the
 * one field that type uses, leaving the others at their defaults, which equality relies on.
 * Numeric conversions all pass through Number as a double and then narrow it; text, byte and
 * object conversions switch on the tag directly and raise a type mismatch for what they don't
 * accept.
 */
#include "Variant.h"

#include <charconv>
#include <cmath>

#include "Numbers.h"
#include "Strings.h"

namespace com {

namespace {

// A text that reads wholly as a number: blanks around it, an optional sign,
// digits with an optional fraction and exponent.
bool ParseNumber(const std::string& text, double& out) {
  std::string t = rt::Trim(text);
  // from_chars takes a minus sign but no plus, so the plus is removed first.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return false;
  const char* end = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(t.data(), end, out, std::chars_format::general);
  // Requiring ptr to reach the end rejects "12abc"; the finite test rejects "inf" and "nan", which
  // from_chars accepts.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string ShortestText(double v) {
  char buffer[32];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

}  // namespace

Variant Variant::Missing() {
  Variant v;
  v.type_ = Type::Missing;
  return v;
}

Variant Variant::Int16(int16_t i) {
  Variant v;
  v.type_ = Type::Int16;
  v.integer_ = i;
  return v;
}

Variant Variant::Long(int32_t i) {
  Variant v;
  v.type_ = Type::Int32;
  v.integer_ = i;
  return v;
}

Variant Variant::Boolean(bool b) {
  Variant v;
  v.type_ = Type::Bool;
  v.integer_ = b ? -1 : 0;
  return v;
}

Variant Variant::Double(double d) {
  Variant v;
  v.type_ = Type::Double;
  v.real_ = d;
  return v;
}

Variant Variant::String(std::string s) {
  Variant v;
  v.type_ = Type::String;
  v.bytes_ = std::move(s);
  return v;
}

Variant Variant::Bytes(std::string s) {
  Variant v;
  v.type_ = Type::Bytes;
  v.bytes_ = std::move(s);
  return v;
}

Variant Variant::Object(Ref<IDispatch> o) {
  Variant v;
  v.type_ = Type::Object;
  v.object_ = std::move(o);
  return v;
}

double Variant::Number() const {
  switch (type_) {
    case Type::Empty: return 0;
    case Type::Int16:
    case Type::Int32:
    case Type::Bool: return integer_;
    case Type::Double: return real_;
    case Type::String: {
      // The words are tried before the digits, so " true " gives -1, the same number as a Boolean
      // True.
      if (rt::EqualsNoCase(rt::Trim(bytes_), "True")) return -1;
      if (rt::EqualsNoCase(rt::Trim(bytes_), "False")) return 0;
      double d = 0;
      if (ParseNumber(bytes_, d)) return d;
      break;
    }
    default: break;
  }
  rt::Raise(rt::kTypeMismatch);
}

int16_t Variant::ToInt16() const { return rt::CInt(Number()); }

int32_t Variant::ToInt32() const { return rt::CLng(Number()); }

// Tests the unrounded number, so 0.4 is true although ToInt32 would give 0.
bool Variant::ToBool() const { return Number() != 0; }

double Variant::ToDouble() const { return Number(); }

std::string Variant::ToString() const {
  switch (type_) {
    case Type::Empty: return "";
    case Type::Int16:
    case Type::Int32: return std::to_string(integer_);
    case Type::Bool: return integer_ ? "True" : "False";
    case Type::Double: return ShortestText(real_);
    case Type::String:
    case Type::Bytes: return bytes_;
    default: rt::Raise(rt::kTypeMismatch);
  }
}

std::string Variant::ToBytes() const {
  if (type_ == Type::Bytes || type_ == Type::String) return bytes_;
  if (type_ == Type::Empty) return "";
  rt::Raise(rt::kTypeMismatch);
}

Ref<IDispatch> Variant::ToObject() const {
  if (type_ == Type::Object) return object_;
  if (type_ == Type::Empty || type_ == Type::Missing) return nullptr;
  rt::Raise(rt::kTypeMismatch);
}

bool operator==(const Variant& a, const Variant& b) {
  // Types must match too: Int16 1 and Int32 1 are unequal. Objects are equal only when they are
  // the same pointer.
  return a.type_ == b.type_ && a.integer_ == b.integer_ && a.real_ == b.real_ && a.bytes_ == b.bytes_ &&
         a.object_ == b.object_;
}

}  // namespace com
