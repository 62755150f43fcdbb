// The member table of _clsTrackset, in interface order. Method arguments and
// the values of the SetDrive, MaxStitchLen and PESAbosulte lets are passed by
// reference; the other lets by value. A property's get and let share one
// dispatch number, also where other members stand between them.
#include "TypeLibrary.h"
#include "clsTrackset.h"

namespace engine {

namespace {

using com::ArgInfo;
using com::Variant;
using com::ValueType;
using T = _clsTrackset;
using Args = std::span<Variant>;

// Every dispatch number is written as an offset from this one: FormatDisc has offset 0 and
// CompressMemExtern offset 33, which gives 0x60030021. A caller bound by number holds on to these
// values, so moving a table entry must not change its offset, and a new member needs an offset no
// other member uses.
constexpr com::DispId kFirstId = 0x60030000;
constexpr bool kByRef = true;
constexpr bool kOptional = true;

// The argument lists are tied to the handlers in kMembers by position alone: entry 0 here is what
// the handler reads as a[0]. Reordering a list, or changing a type in it, means changing the
// handler's index or conversion too.
constexpr ArgInfo kFormatTypeArg[] = {{"FormatType", ValueType::Int16, kByRef}};
constexpr ArgInfo kWriteToDiscArgs[] = {{"SourceFile", ValueType::String, kByRef},
                                        {"DestFile", ValueType::String, kByRef},
                                        {"FormatType", ValueType::Int16, kByRef},
                                        {"PB", ValueType::Object, kByRef, kOptional}};
// FileNumber comes first here, so compared with WriteToDisc every later argument moves up one
// place: FormatType is a[3] instead of a[2] and PB is a[4] instead of a[3].
constexpr ArgInfo kReadFromDiscArgs[] = {{"FileNumber", ValueType::Int16, kByRef},
                                         {"SourceName", ValueType::String, kByRef},
                                         {"DestName", ValueType::String, kByRef},
                                         {"FormatType", ValueType::Int16, kByRef},
                                         {"PB", ValueType::Object, kByRef, kOptional}};
constexpr ArgInfo kDeleteFromDiscArgs[] = {{"FileNumber", ValueType::Int16, kByRef},
                                           {"FileName", ValueType::String, kByRef},
                                           {"FormatType", ValueType::Int16, kByRef}};
// A let takes its new value as one argument, read as a[0]. Separate by-reference and by-value
// lists exist because the lets differ in how that value is passed, and the list chosen is part of
// what the type library tells callers.
constexpr ArgInfo kInt16ByRef[] = {{"value", ValueType::Int16, kByRef}};
constexpr ArgInfo kBoolByRef[] = {{"value", ValueType::Bool, kByRef}};
constexpr ArgInfo kBoolByValue[] = {{"value", ValueType::Bool}};
constexpr ArgInfo kStringByValue[] = {{"value", ValueType::String}};
constexpr ArgInfo kFileArgs[] = {{"SourceFile", ValueType::String, kByRef},
                                 {"DestinationFile", ValueType::String, kByRef}};
// Declared as a byte array although the C++ member takes a std::string: the handlers convert with
// ToBytes and Variant::Bytes, not with the text conversions used for file names.
constexpr ArgInfo kMemArgs[] = {{"SourceStr", ValueType::Bytes, kByRef}};

Variant I16(int16_t v) { return Variant::Int16(v); }

// Each entry gives number, name, kind, type, arguments and a handler that unpacks the arguments,
// calls the virtual member and stores its result in r. Handlers of lets and of Void methods leave
// r alone. The kind is needed beside the number, since a get and its let share one: offset 6
// stands twice for SetDrive, and the handlers pick the C++ overload by whether they pass a value.
// The handlers capture nothing, which lets the whole table be a compile-time constant.
constexpr com::Member<T> kMembers[] = {
    {kFirstId + 0, "FormatDisc", com::kMethod, ValueType::Int16, kFormatTypeArg,
     [](T& o, Args a, Variant& r) { r = I16(o.FormatDisc(a[0].ToInt16())); }},
    {kFirstId + 1, "WriteToDisc", com::kMethod, ValueType::Int16, kWriteToDiscArgs,
     [](T& o, Args a, Variant& r) {
       // a[3] is read without a check, so the span must hold four values even when the caller
       // leaves out the optional PB. The raw pointer is used only inside this full expression; the
       // member must not keep it for later.
       r = I16(o.WriteToDisc(a[0].ToString(), a[1].ToString(), a[2].ToInt16(), a[3].ToObject().get()));
     }},
    {kFirstId + 2, "ReadDisc", com::kMethod, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.ReadDisc()); }},
    {kFirstId + 3, "Files", com::kPropertyGet, ValueType::String, {},
     [](T& o, Args, Variant& r) { r = Variant::String(o.Files()); }},
    {kFirstId + 4, "Format", com::kPropertyGet, ValueType::String, {},
     [](T& o, Args, Variant& r) { r = Variant::String(o.Format()); }},
    {kFirstId + 5, "FreeStitches", com::kPropertyGet, ValueType::Int32, {},
     [](T& o, Args, Variant& r) { r = Variant::Long(o.FreeStitches()); }},
    {kFirstId + 6, "SetDrive", com::kPropertyGet, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.SetDrive()); }},
    {kFirstId + 6, "SetDrive", com::kPropertyLet, ValueType::Int16, kInt16ByRef,
     [](T& o, Args a, Variant&) { o.SetDrive(a[0].ToInt16()); }},
    {kFirstId + 7, "SaveTheVector", com::kMethod, ValueType::Void, {},
     [](T& o, Args, Variant&) { o.SaveTheVector(); }},
    {kFirstId + 8, "RestoreTheVector", com::kMethod, ValueType::Void, {},
     [](T& o, Args, Variant&) { o.RestoreTheVector(); }},
    {kFirstId + 9, "DiscType", com::kPropertyGet, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.DiscType()); }},
    {kFirstId + 10, "ReadFromDisc", com::kMethod, ValueType::Int16, kReadFromDiscArgs,
     [](T& o, Args a, Variant& r) {
       // Five values are needed here, PB being a[4], under the same rule for a left-out PB as in
       // WriteToDisc.
       r = I16(o.ReadFromDisc(a[0].ToInt16(), a[1].ToString(), a[2].ToString(), a[3].ToInt16(),
                              a[4].ToObject().get()));
     }},
    {kFirstId + 11, "DeleteFromDisc", com::kMethod, ValueType::Int16, kDeleteFromDiscArgs,
     [](T& o, Args a, Variant& r) { r = I16(o.DeleteFromDisc(a[0].ToInt16(), a[1].ToString(), a[2].ToInt16())); }},
    {kFirstId + 12, "DirectoryFDR", com::kMethod, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.DirectoryFDR()); }},
    {kFirstId + 13, "DirectoryZSK", com::kMethod, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.DirectoryZSK()); }},
    {kFirstId + 14, "DirectoryFMC", com::kMethod, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.DirectoryFMC()); }},
    {kFirstId + 15, "Format720", com::kMethod, ValueType::Bool, {},
     [](T& o, Args, Variant& r) { r = Variant::Boolean(o.Format720()); }},
    {kFirstId + 16, "MaxStitchLen", com::kPropertyGet, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.MaxStitchLen()); }},
    {kFirstId + 17, "PESAbosulte", com::kPropertyLet, ValueType::Bool, kBoolByRef,
     [](T& o, Args a, Variant&) { o.PESAbosulte(a[0].ToBool()); }},
    {kFirstId + 16, "MaxStitchLen", com::kPropertyLet, ValueType::Int16, kInt16ByRef,
     [](T& o, Args a, Variant&) { o.MaxStitchLen(a[0].ToInt16()); }},
    {kFirstId + 18, "HoopSize", com::kPropertyGet, ValueType::String, {},
     [](T& o, Args, Variant& r) { r = Variant::String(o.HoopSize()); }},
    {kFirstId + 18, "HoopSize", com::kPropertyLet, ValueType::String, kStringByValue,
     [](T& o, Args a, Variant&) { o.HoopSize(a[0].ToString()); }},
    {kFirstId + 19, "SourceDesign", com::kPropertyGet, ValueType::String, {},
     [](T& o, Args, Variant& r) { r = Variant::String(o.SourceDesign()); }},
    {kFirstId + 19, "SourceDesign", com::kPropertyLet, ValueType::String, kStringByValue,
     [](T& o, Args a, Variant&) { o.SourceDesign(a[0].ToString()); }},
    {kFirstId + 20, "ErrorMessage", com::kPropertyGet, ValueType::String, {},
     [](T& o, Args, Variant& r) { r = Variant::String(o.ErrorMessage()); }},
    {kFirstId + 21, "AppPathOverride", com::kPropertyLet, ValueType::String, kStringByValue,
     [](T& o, Args a, Variant&) { o.AppPathOverride(a[0].ToString()); }},
    {kFirstId + 22, "DestinationDesign", com::kPropertyGet, ValueType::String, {},
     [](T& o, Args, Variant& r) { r = Variant::String(o.DestinationDesign()); }},
    {kFirstId + 22, "DestinationDesign", com::kPropertyLet, ValueType::String, kStringByValue,
     [](T& o, Args a, Variant&) { o.DestinationDesign(a[0].ToString()); }},
    {kFirstId + 23, "ConvertDesign", com::kMethod, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.ConvertDesign()); }},
    {kFirstId + 24, "RotateDesignCW90", com::kMethod, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.RotateDesignCW90()); }},
    {kFirstId + 25, "CentreDesign", com::kMethod, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.CentreDesign()); }},
    {kFirstId + 26, "FlipDesignHorizontally", com::kMethod, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.FlipDesignHorizontally()); }},
    {kFirstId + 27, "FlipDesignVertically", com::kMethod, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.FlipDesignVertically()); }},
    {kFirstId + 28, "RotateDesignCCW90", com::kMethod, ValueType::Int16, {},
     [](T& o, Args, Variant& r) { r = I16(o.RotateDesignCCW90()); }},
    {kFirstId + 29, "BarudanStartColour", com::kPropertyGet, ValueType::Bool, {},
     [](T& o, Args, Variant& r) { r = Variant::Boolean(o.BarudanStartColour()); }},
    {kFirstId + 29, "BarudanStartColour", com::kPropertyLet, ValueType::Bool, kBoolByValue,
     [](T& o, Args a, Variant&) { o.BarudanStartColour(a[0].ToBool()); }},
    {kFirstId + 30, "DecompressFileExtern", com::kMethod, ValueType::Int32, kFileArgs,
     [](T& o, Args a, Variant& r) { r = Variant::Long(o.DecompressFileExtern(a[0].ToString(), a[1].ToString())); }},
    {kFirstId + 31, "CompressFileExtern", com::kMethod, ValueType::Int32, kFileArgs,
     [](T& o, Args a, Variant& r) { r = Variant::Long(o.CompressFileExtern(a[0].ToString(), a[1].ToString())); }},
    {kFirstId + 32, "DecompressMemExtern", com::kMethod, ValueType::Bytes, kMemArgs,
     [](T& o, Args a, Variant& r) { r = Variant::Bytes(o.DecompressMemExtern(a[0].ToBytes())); }},
    {kFirstId + 33, "CompressMemExtern", com::kMethod, ValueType::Bytes, kMemArgs,
     [](T& o, Args a, Variant& r) { r = Variant::Bytes(o.CompressMemExtern(a[0].ToBytes())); }},
};

// The enumerators are listed by hand with their values from FormatT, so one added to the enum
// shows up in the type library only when it is added here too. The values are not consecutive:
// OtherDOS is 3 and DSHD is 17, so a position in this list is not a FormatType.
constexpr com::EnumValue kFormatTValues[] = {
    {"FMC", FMC}, {"FDR3", FDR3}, {"ZSKDisc", ZSKDisc}, {"OtherDOS", OtherDOS}, {"DSHD", DSHD}};

}  // namespace

// The span points into the constant table, which lives as long as the program, so callers may keep
// it. Late-bound calls, through clsTrackset::Members, and the type library both take their members
// from here and so cannot drift apart.
std::span<const com::Member<_clsTrackset>> TracksetMembers() { return kMembers; }

// Builds the library's text anew at each call from the member table and the identifiers in
// clsTrackset.h; no engine object is needed and no module state is touched.
std::string HoopconvTypeLibrary() {
  com::TypeLibraryText library("Hoopconv", kLibidHoopconv, "1.0");
  // The interface's methods and properties come straight from the member table, so a changed entry
  // there changes the described interface under the same identifier.
  library.AddInterface<_clsTrackset>("_clsTrackset", kIidClsTrackset, TracksetMembers());
  // The class refers to its interface by name, so the last argument must be spelled exactly as in
  // the AddInterface call.
  library.AddClass("clsTrackset", kClsidClsTrackset, "_clsTrackset");
  library.AddEnum("FormatT", kFormatTValues);
  return library.Text();
}

}  // namespace engine
