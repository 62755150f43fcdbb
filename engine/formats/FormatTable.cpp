// The one table from DesignFormatCode to the format's steps. A format file
// defines its steps function; it is declared here and named in its row.
#include <array>
#include <iterator>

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

// Indexed by DesignFormatCode; every code has its format's steps.
constexpr StepsFunction kFormats[] = {
    formats::DstSteps,  // 0 DST
    formats::DsbSteps,  // 1 DSB
    formats::DszSteps,  // 2 DSZ
    formats::KsmSteps,  // 3 KSM
    formats::QepSteps,  // 4 QEP
    formats::T01Steps,  // 5 T01
    formats::CndSteps,  // 6 CND
    formats::ExpSteps,  // 7 EXP
    formats::QcdSteps,  // 8 QCD
    formats::T03Steps,  // 9 T03
    formats::TenOSteps,  // 10 10O
    formats::NoExtSteps,  // 11, a name without extension
    formats::VstSteps,  // 12 VST
    formats::XxxSteps,  // 13 XXX
    formats::EmdSteps,  // 14 EMD
    formats::JefSteps,  // 15 JEF
    formats::SewSteps,  // 16 SEW
    formats::UxxSteps,  // 17 U??
    formats::PesSteps,  // 18 PES
    formats::PcmSteps,  // 19 PCM
    formats::PcsSteps,  // 20 PCS
    formats::HusSteps,  // 21 HUS
    formats::VipSteps,  // 22 VIP
    formats::ShvSteps,  // 23 SHV
    formats::TapSteps,  // 24 TAP
    formats::T04Steps,  // 25 T04
    formats::T05Steps,  // 26 T05
    formats::Vp3Steps,  // 27 VP3
};
static_assert(std::size(kFormats) == kFormatCodeCount, "every format code needs its steps, in code order");

class NoFormat : public FormatSteps {
 public:
  const char* Name() const override { return ""; }
};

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
  return kFormats[code]();
}

}  // namespace engine
