// The one table from DesignFormatCode to the format's steps. A format file
// defines its steps function; it is declared here and named in its row.
#include <array>

#include "ConversionColours.h"
#include "FormatSteps.h"
#include "HusVip.h"
#include "TripleSteps.h"

namespace engine {

namespace formats {
const FormatSteps& QepSteps();
const FormatSteps& QcdSteps();
const FormatSteps& JefSteps();
const FormatSteps& SewSteps();
const FormatSteps& PesSteps();
const FormatSteps& ExpSteps();
const FormatSteps& NoExtSteps();
const FormatSteps& VstSteps();
const FormatSteps& XxxSteps();
const FormatSteps& EmdSteps();
const FormatSteps& Vp3Steps();
const FormatSteps& ShvSteps();
const FormatSteps& PcsSteps();
const FormatSteps& PcmSteps();
const FormatSteps& CndSteps();
}  // namespace formats

namespace {

using StepsFunction = const FormatSteps& (*)();

struct FormatEntry {
  const char* name;
  StepsFunction steps;  // nullptr: not built yet
};

// Indexed by DesignFormatCode.
constexpr std::array<FormatEntry, kFormatCodeCount> kFormats = {{
    {"DST", formats::DstSteps},
    {"DSB", formats::DsbSteps},
    {"DSZ", formats::DszSteps},
    {"KSM", formats::KsmSteps},
    {"QEP", formats::QepSteps},
    {"T01", formats::T01Steps},
    {"CND", formats::CndSteps},
    {"EXP", formats::ExpSteps},
    {"QCD", formats::QcdSteps},
    {"T03", formats::T03Steps},
    {"10O", formats::TenOSteps},
    {"   ", formats::NoExtSteps},
    {"VST", formats::VstSteps},
    {"XXX", formats::XxxSteps},
    {"EMD", formats::EmdSteps},
    {"JEF", formats::JefSteps},
    {"SEW", formats::SewSteps},
    {"U??", formats::UxxSteps},
    {"PES", formats::PesSteps},
    {"PCM", formats::PcmSteps},
    {"PCS", formats::PcsSteps},
    {"HUS", formats::HusSteps},
    {"VIP", formats::VipSteps},
    {"SHV", formats::ShvSteps},
    {"TAP", formats::TapSteps},
    {"T04", formats::T04Steps},
    {"T05", formats::T05Steps},
    {"VP3", formats::Vp3Steps},
}};

// The thread-colour module's entries; null until it is built.
constexpr ColourHooks kColourHooks{WriteDesignPalette, WriteColourOverrideFile};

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

std::array<const FormatSteps*, kFormatCodeCount>& Overrides() {
  thread_local std::array<const FormatSteps*, kFormatCodeCount> overrides{};
  return overrides;
}

}  // namespace

const FormatSteps* OverrideSteps(int16_t code, const FormatSteps* steps) {
  if (code < 0 || code >= kFormatCodeCount) return nullptr;
  const FormatSteps* previous = Overrides()[code];
  Overrides()[code] = steps;
  return previous;
}

const FormatSteps& StepsOf(int16_t code) {
  static const NoFormat noFormat;
  if (code < 0 || code >= kFormatCodeCount) return noFormat;
  if (const FormatSteps* overridden = Overrides()[code]) return *overridden;
  const FormatEntry& entry = kFormats[code];
  return entry.steps ? entry.steps() : UnavailableSteps(code);
}

const ColourHooks& ConversionColourHooks() { return kColourHooks; }

}  // namespace engine
