#include "MachineDiscs.h"
#include "RuntimeError.h"

// The Barudan and ZSK layouts are not built yet: their routines fail with a
// clear error rather than touch a disc they cannot read.
namespace engine::disc {

namespace {
[[noreturn]] void NotYet(const std::string& kind) {
  rt::Raise(rt::kObjectDoesNotSupport, kind + " discs are not available yet");
}
}  // namespace

int16_t ReadFdrDirectory() { NotYet("Barudan FDR"); }
int16_t ReadFdrDesign(int32_t, const std::string&) { NotYet("Barudan FDR"); }
int16_t WriteFdrDesign(const std::string&, const std::string&) { NotYet("Barudan FDR"); }
int16_t DeleteFdrDesign(int32_t) { NotYet("Barudan FDR"); }
int16_t ReadFmcDirectory() { NotYet("Barudan FMC"); }
int16_t ReadFmcDesign(int32_t, const std::string&) { NotYet("Barudan FMC"); }
int16_t WriteFmcDesign(const std::string&, const std::string&) { NotYet("Barudan FMC"); }
int16_t DeleteFmcDesign(int32_t) { NotYet("Barudan FMC"); }
int16_t ReadZskDirectory() { NotYet("ZSK"); }
int16_t ReadZskDesign(int32_t, const std::string&) { NotYet("ZSK"); }
int16_t WriteZskDesign(const std::string&, const std::string&) { NotYet("ZSK"); }
int16_t DeleteZskDesign(int32_t) { NotYet("ZSK"); }

}  // namespace engine::disc
