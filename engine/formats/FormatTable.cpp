// The one table from DesignFormatCode to the format's steps. A format file
// defines its steps function; it is declared here and named in its row.
#include <array>

#include "FormatSteps.h"

namespace engine {

namespace formats {
const FormatSteps& QepSteps();
const FormatSteps& QcdSteps();
const FormatSteps& ExpSteps();
const FormatSteps& NoExtSteps();
const FormatSteps& VstSteps();
const FormatSteps& XxxSteps();
const FormatSteps& EmdSteps();
const FormatSteps& Vp3Steps();
const FormatSteps& ShvSteps();
const FormatSteps& PcsSteps();
const FormatSteps& PcmSteps();
}  // namespace formats

namespace {

using StepsFunction = const FormatSteps& (*)();

struct FormatEntry {
  const char* name;
  StepsFunction steps;  // nullptr: not built yet
};

// Indexed by DesignFormatCode.
constexpr std::array<FormatEntry, kFormatCodeCount> kFormats = {{
    {"DST", nullptr},
    {"DSB", nullptr},
    {"DSZ", nullptr},
    {"KSM", nullptr},
    {"QEP", formats::QepSteps},
    {"T01", nullptr},
    {"CND", nullptr},
    {"EXP", formats::ExpSteps},
    {"QCD", formats::QcdSteps},
    {"T03", nullptr},
    {"10O", nullptr},
    {"   ", formats::NoExtSteps},
    {"VST", formats::VstSteps},
    {"XXX", formats::XxxSteps},
    {"EMD", formats::EmdSteps},
    {"JEF", nullptr},
    {"SEW", nullptr},
    {"U??", nullptr},
    {"PES", nullptr},
    {"PCM", formats::PcmSteps},
    {"PCS", formats::PcsSteps},
    {"HUS", nullptr},
    {"VIP", nullptr},
    {"SHV", formats::ShvSteps},
    {"TAP", nullptr},
    {"T04", nullptr},
    {"T05", nullptr},
    {"VP3", formats::Vp3Steps},
}};

// The thread-colour module's entries; null until it is built.
constexpr ColourHooks kColourHooks{};

class NoFormat : public FormatSteps {
 public:
  const char* Name() const override { return ""; }
};

const FormatSteps& UnavailableSteps(int16_t code) {
  static const std::array<UnavailableFormat, kFormatCodeCount> unavailable = [] {
    return [&]<size_t... I>(std::index_sequence<I...>) {
      return std::array<UnavailableFormat, kFormatCodeCount>{UnavailableFormat(kFormats[I].name)...};
    }(std::make_index_sequence<kFormatCodeCount>{});
  }();
  return unavailable[code];
}

}  // namespace

const FormatSteps& StepsOf(int16_t code) {
  static const NoFormat noFormat;
  if (code < 0 || code >= kFormatCodeCount) return noFormat;
  const FormatEntry& entry = kFormats[code];
  return entry.steps ? entry.steps() : UnavailableSteps(code);
}

const ColourHooks& ConversionColourHooks() { return kColourHooks; }

}  // namespace engine
