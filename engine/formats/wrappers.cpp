// T01, T03, T04 and T05: DST, DSB or DSZ records inside a file of 12-byte
// blocks. The frame writes the wrapper's header and rewrites its code to the
// WrappedCode before any step runs, so these steps only stand in for the inner
// format.
#include "ByteHelpers.h"
#include "TripleSteps.h"

namespace engine::formats {
namespace {

constexpr int kWrapperBlock = 12;
constexpr int64_t kWrapperBlockCountOffset = 0;
// Twelve NUL bytes, then the start record of the inner records: DST's for
// T01, 81 00 00 for the others.
constexpr std::string_view kT01Header("\0\0\0\0\0\0\0\0\0\0\0\0\x00\x00\x83", 15);
constexpr std::string_view kT03Header("\0\0\0\0\0\0\0\0\0\0\0\0\x81\x00\x00", 15);

class WrapperFormat : public FormatSteps {
 public:
  constexpr WrapperFormat(const char* name, const FormatSteps& (*inner)(), int16_t innerCode, std::string_view header,
                          const char* bareExtension)
      : name_(name), inner_(inner), innerCode_(innerCode), header_(header), bareExtension_(bareExtension) {}
  const char* Name() const override { return name_; }
  std::string BareNameExtension() const override { return bareExtension_; }
  int16_t WrappedCode() const override { return innerCode_; }
  std::string_view WrapperHeader() const override { return header_; }
  ReadOutcome ReadRecord(Conversion& c) const override { return inner_().ReadRecord(c); }
  void EncodeRecord(Conversion& c) const override { inner_().EncodeRecord(c); }
  void WriteEndRecord(Conversion& c) const override { inner_().WriteEndRecord(c); }
  void WriteTrailer(Conversion& c) const override { inner_().WriteTrailer(c); }

 private:
  const char* name_;
  const FormatSteps& (*inner_)();
  int16_t innerCode_;
  std::string_view header_;
  const char* bareExtension_;
};

}  // namespace

void PadWrapper(Conversion& c) {
  int64_t length = c.dest.Length();
  int64_t padding = kWrapperBlock - length % kWrapperBlock;
  c.dest.WriteAt(length, std::string(size_t(padding), '\0'));
  c.dest.WriteAt(kWrapperBlockCountOffset, Int16ToBytes(double((length + padding) / kWrapperBlock)));
}

const FormatSteps& T01Steps() {
  static const WrapperFormat steps("T01", DstSteps, kDst, kT01Header, ".T01");
  return steps;
}
const FormatSteps& T03Steps() {
  static const WrapperFormat steps("T03", DsbSteps, kDsb, kT03Header, ".T03");
  return steps;
}
const FormatSteps& T04Steps() {
  static const WrapperFormat steps("T04", DszSteps, kDsz, kT03Header, ".DSZ");
  return steps;
}
const FormatSteps& T05Steps() {
  static const WrapperFormat steps("T05", DszSteps, kDsz, kT03Header, ".DSZ");
  return steps;
}

}  // namespace engine::formats
