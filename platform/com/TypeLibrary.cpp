/*
 * Builds the type-library text by appending to one string, so declarations appear in the order of
 * the calls. The constructor writes the header and opens the library block, each Add call appends
 * a complete block, and Text closes the library on a copy, leaving the builder open for more.
 */
#include "TypeLibrary.h"

#include <cstdio>

namespace com {

namespace {

std::string HexId(DispId id) {
  char buffer[16];
  // Id 10 becomes 0x0000000A: ten characters and a terminator, which fit the 16 bytes.
  std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<uint32_t>(id));
  return buffer;
}

const char* KindText(InvokeKind kind) {
  switch (kind) {
    case kPropertyGet: return "propget";
    case kPropertyLet: return "propput";
    default: return "method";
  }
}

}  // namespace

const char* TypeName(ValueType type) {
  switch (type) {
    case ValueType::Void: return "void";
    case ValueType::Int16: return "short";
    case ValueType::Int32: return "long";
    case ValueType::Bool: return "boolean";
    case ValueType::Double: return "double";
    case ValueType::String: return "string";
    case ValueType::Bytes: return "byte[]";
    case ValueType::Object: return "object";
    case ValueType::Variant: return "variant";
  }
  return "variant";
}

TypeLibraryText::TypeLibraryText(const char* name, const Guid& libid, const char* version) {
  text_ = std::string("[uuid(") + libid.Text() + "), version(" + version + ")]\nlibrary " + name + " {\n";
}

void TypeLibraryText::AddEnum(const char* name, std::span<const EnumValue> values) {
  text_ += std::string("  enum ") + name + " {\n";
  for (const auto& v : values) text_ += std::string("    ") + v.name + " = " + std::to_string(v.value) + ",\n";
  text_ += "  };\n";
}

// Leaves the block open for the member lines; AddInterface closes it after the last one.
void TypeLibraryText::BeginInterface(const char* name, const Guid& iid) {
  text_ += "  [uuid(" + iid.Text() + "), dual]\n  interface " + name + " {\n";
}

void TypeLibraryText::AddMemberLine(DispId id, const char* name, InvokeKind kind, ValueType type,
                                    std::span<const ArgInfo> args) {
  std::string line = "    [id(" + HexId(id) + "), " + KindText(kind) + "] ";
  // A property let returns nothing, so its own type is not printed; only its arguments show types.
  line += std::string(kind == kPropertyLet ? "void" : TypeName(type)) + " " + name + "(";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) line += ", ";
    // An argument with both marks reads "[optional] [ref] long x", in that order.
    if (args[i].optional) line += "[optional] ";
    line += std::string(args[i].byRef ? "[ref] " : "") + TypeName(args[i].type) + " " + args[i].name;
  }
  text_ += line + ");\n";
}

void TypeLibraryText::AddClass(const char* name, const Guid& clsid, const char* defaultInterface) {
  text_ += "  [uuid(" + clsid.Text() + ")]\n  coclass " + name + " {\n    [default] interface " + defaultInterface +
           ";\n  };\n";
}

}  // namespace com
