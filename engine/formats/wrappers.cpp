// T01, T03, T04 and T05: DST, DSB or DSZ records inside a file of 12-byte
// blocks. The frame rewrites a wrapper's code to its record format before any
// step runs, so these steps only stand in for the inner format.
#include "ByteHelpers.h"
#include "TripleSteps.h"

namespace engine::formats {
namespace {

constexpr int kWrapperBlock = 12;
constexpr int64_t kWrapperBlockCountOffset = 0;

class WrapperFormat : public FormatSteps {
 public:
  constexpr WrapperFormat(const char* name, const FormatSteps& (*inner)()) : name_(name), inner_(inner) {}
  const char* Name() const override { return name_; }
  ReadOutcome ReadRecord(Conversion& c) const override { return inner_().ReadRecord(c); }
  void EncodeRecord(Conversion& c) const override { inner_().EncodeRecord(c); }
  void WriteEndRecord(Conversion& c) const override { inner_().WriteEndRecord(c); }
  void WriteTrailer(Conversion& c) const override { inner_().WriteTrailer(c); }

 private:
  const char* name_;
  const FormatSteps& (*inner_)();
};

}  // namespace

void PadWrapper(Conversion& c) {
  int64_t length = c.dest.Length();
  int64_t padding = kWrapperBlock - length % kWrapperBlock;
  c.dest.WriteAt(length, std::string(size_t(padding), '\0'));
  c.dest.WriteAt(kWrapperBlockCountOffset, Int16ToBytes(double((length + padding) / kWrapperBlock)));
}

const FormatSteps& T01Steps() {
  static const WrapperFormat steps("T01", DstSteps);
  return steps;
}
const FormatSteps& T03Steps() {
  static const WrapperFormat steps("T03", DsbSteps);
  return steps;
}
const FormatSteps& T04Steps() {
  static const WrapperFormat steps("T04", DszSteps);
  return steps;
}
const FormatSteps& T05Steps() {
  static const WrapperFormat steps("T05", DszSteps);
  return steps;
}

}  // namespace engine::formats
