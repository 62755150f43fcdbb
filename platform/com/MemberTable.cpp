/*
 * Converts a value to a declared type through the matching Variant conversion. PrepareArguments
 * relies on it for each argument given, before the member is called.
 */
#include "MemberTable.h"

namespace com {

Variant ConvertTo(const Variant& value, ValueType type) {
  switch (type) {
    case ValueType::Int16: return Variant::Int16(value.ToInt16());
    case ValueType::Int32: return Variant::Long(value.ToInt32());
    case ValueType::Bool: return Variant::Boolean(value.ToBool());
    case ValueType::Double: return Variant::Double(value.ToDouble());
    case ValueType::String: return Variant::String(value.ToString());
    case ValueType::Bytes: return Variant::Bytes(value.ToBytes());
    case ValueType::Object: return Variant::Object(value.ToObject());
    // Neither type asks for a conversion, so the value returns unchanged.
    case ValueType::Void:
    case ValueType::Variant: break;
  }
  return value;
}

}  // namespace com
