#pragma once
// The value that crosses a late-bound call: empty, missing (an optional
// argument left out), 16- and 32-bit integers, Boolean (True is -1, as the
// runtime has it), double, string (a byte string), byte array or object.
// The To... conversions follow the runtime: numbers convert with halves
// rounded to even and overflow 6, texts that are not numbers give 13.
#include <cstdint>
#include <string>

#include "Dispatch.h"

namespace com {

class Variant {
 public:
  enum class Type : uint8_t { Empty, Missing, Int16, Int32, Bool, Double, String, Bytes, Object };

  Variant() = default;
  static Variant Missing();
  static Variant Int16(int16_t v);
  static Variant Long(int32_t v);
  static Variant Boolean(bool v);
  static Variant Double(double v);
  static Variant String(std::string v);
  static Variant Bytes(std::string v);  // one char a byte
  static Variant Object(Ref<IDispatch> v);

  Type type() const { return type_; }
  bool IsEmpty() const { return type_ == Type::Empty; }
  bool IsMissing() const { return type_ == Type::Missing; }

  int16_t ToInt16() const;
  int32_t ToInt32() const;
  bool ToBool() const;
  double ToDouble() const;
  std::string ToString() const;  // numbers in their shortest form, "True"/"False"
  std::string ToBytes() const;
  Ref<IDispatch> ToObject() const;  // empty and missing give no object

  // The value as the runtime shows it: what ToString gives, "" for empty.
  std::string Text() const { return ToString(); }

  friend bool operator==(const Variant& a, const Variant& b);

 private:
  double Number() const;  // the numeric value, or 13
  Type type_ = Type::Empty;
  int32_t integer_ = 0;  // Int16, Int32 and Bool (-1 / 0)
  double real_ = 0;
  std::string bytes_;    // String and Bytes
  Ref<IDispatch> object_;
};

}  // namespace com
