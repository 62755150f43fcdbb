// TAP: DST records without a header. The frame reads and writes it as DST;
// these steps stand in for DST should a step of the code itself be asked for.
#include "TripleSteps.h"

namespace engine::formats {
namespace {

class TapFormat : public FormatSteps {
 public:
  const char* Name() const override { return "TAP"; }
  int16_t BodyCode() const override { return kDst; }
  ReadOutcome ReadRecord(Conversion& c) const override { return DstSteps().ReadRecord(c); }
  void EncodeRecord(Conversion& c) const override { DstSteps().EncodeRecord(c); }
  void WriteEndRecord(Conversion& c) const override { DstSteps().WriteEndRecord(c); }
};

}  // namespace

const FormatSteps& TapSteps() {
  static const TapFormat steps;
  return steps;
}

}  // namespace engine::formats
