#pragma once
// The type-library description of a library's classes, written from the same
// member tables that serve the calls: one text in an IDL-like form that lists
// the enumerations, each interface's members in interface order with their
// dispatch numbers and types, and the creatable classes.
#include <span>
#include <string>

#include "MemberTable.h"

namespace com {

struct EnumValue {
  const char* name;
  int32_t value;
};

class TypeLibraryText {
 public:
  TypeLibraryText(const char* name, const Guid& libid, const char* version);
  void AddEnum(const char* name, std::span<const EnumValue> values);
  template <class T>
  void AddInterface(const char* name, const Guid& iid, std::span<const Member<T>> table) {
    BeginInterface(name, iid);
    for (const auto& m : table) AddMemberLine(m.id, m.name, m.kind, m.type, m.args);
    text_ += "  };\n";
  }
  void AddClass(const char* name, const Guid& clsid, const char* defaultInterface);
  std::string Text() const { return text_ + "};\n"; }

 private:
  void BeginInterface(const char* name, const Guid& iid);
  void AddMemberLine(DispId id, const char* name, InvokeKind kind, ValueType type, std::span<const ArgInfo> args);
  std::string text_;
};

const char* TypeName(ValueType type);

}  // namespace com
