/*
 * Describes a class by a table whose entries join a member number, name, call kind and types to a
 * lambda that reads the arguments and writes the result. Members() hands the table out; it is
 * declared in the class but defined after the table, because the lambdas need the complete class.
 */
#pragma once
// A small class for the tests of the in-process layer: a property pair, a
// read-only property, a method with a by-reference argument, an optional
// object argument and a member that raises.
#include <array>

#include "MemberTable.h"
#include "Numbers.h"
#include "RuntimeError.h"

namespace comtest {

// The registry tests copy this id and change its last byte to get further ones.
inline constexpr com::Guid kClsidCounter = com::Guid::FromText("{B3847D26-5820-4719-BFAE-4BD4586E56B3}");

class Counter final : public com::DispatchObject<Counter, com::IDispatch> {
 public:
  static constexpr const char* kProgId = "Hoopcom.Counter";
  static std::span<const com::Member<Counter>> Members();

  // Public, so tests can look at the state behind the dispatch calls.
  int16_t count = 0;
  std::string label;
};

inline constexpr com::ArgInfo kValue16[] = {{"value", com::ValueType::Int16}};
inline constexpr com::ArgInfo kValueText[] = {{"value", com::ValueType::String}};
// The two flags after the type mean by reference and optional, in that order: x is by reference, b
// is optional, target is both.
inline constexpr com::ArgInfo kDoubleArgs[] = {{"x", com::ValueType::Int16, true}};
inline constexpr com::ArgInfo kAddArgs[] = {{"a", com::ValueType::Int32}, {"b", com::ValueType::Int32, false, true}};
inline constexpr com::ArgInfo kProbeArgs[] = {{"target", com::ValueType::Object, true, true}};

// Get and let of a property share number and name, so only the call kind tells them apart. The
// type library text follows the order of this table.
inline constexpr com::Member<Counter> kCounterMembers[] = {
    {1, "Count", com::kPropertyGet, com::ValueType::Int16, {},
     [](Counter& c, std::span<com::Variant>, com::Variant& r) { r = com::Variant::Int16(c.count); }},
    {1, "Count", com::kPropertyLet, com::ValueType::Int16, kValue16,
     [](Counter& c, std::span<com::Variant> a, com::Variant&) { c.count = a[0].ToInt16(); }},
    {2, "Label", com::kPropertyGet, com::ValueType::String, {},
     [](Counter& c, std::span<com::Variant>, com::Variant& r) { r = com::Variant::String(c.label); }},
    {2, "Label", com::kPropertyLet, com::ValueType::String, kValueText,
     [](Counter& c, std::span<com::Variant> a, com::Variant&) { c.label = a[0].ToString(); }},
    {3, "DoubleIt", com::kMethod, com::ValueType::Void, kDoubleArgs,
     [](Counter&, std::span<com::Variant> a, com::Variant&) { a[0] = com::Variant::Int16(rt::CheckInt16(2 * a[0].ToInt16())); }},
    {4, "Add", com::kMethod, com::ValueType::Int32, kAddArgs,
     [](Counter&, std::span<com::Variant> a, com::Variant& r) {
       // A missing b counts as 1, so Add with 2 alone gives 3.
       r = com::Variant::Long(a[0].ToInt32() + (a[1].IsMissing() ? 1 : a[1].ToInt32()));
     }},
    {5, "Fail", com::kMethod, com::ValueType::Void, {},
     [](Counter&, std::span<com::Variant>, com::Variant&) { rt::Raise(rt::kFileNotFound); }},
    {6, "Probe", com::kMethod, com::ValueType::Bool, kProbeArgs,
     [](Counter&, std::span<com::Variant> a, com::Variant& r) { r = com::Variant::Boolean(bool(a[0].ToObject())); }},
};

inline std::span<const com::Member<Counter>> Counter::Members() { return kCounterMembers; }

}  // namespace comtest
