#include "DiscMembers.h"

#include "RuntimeError.h"

// Stand-ins until the machine-disc file systems are built: every call fails
// with a clear error.
namespace engine::disc {

namespace {
[[noreturn]] void NotYet() { rt::Raise(rt::kObjectDoesNotSupport, "The disc members are not available yet"); }
}  // namespace

int16_t FormatDisc(int16_t) { NotYet(); }
int16_t WriteToDisc(const std::string&, const std::string&, int16_t) { NotYet(); }
int16_t ReadDisc() { NotYet(); }
std::string Files() { NotYet(); }
std::string Format() { NotYet(); }
int32_t FreeStitches() { NotYet(); }
void SaveTheVector() { NotYet(); }
void RestoreTheVector() { NotYet(); }
int16_t DiscType() { NotYet(); }
int16_t ReadFromDisc(int16_t, const std::string&, const std::string&, int16_t) { NotYet(); }
int16_t DeleteFromDisc(int16_t, const std::string&, int16_t) { NotYet(); }
int16_t DirectoryFDR() { NotYet(); }
int16_t DirectoryZSK() { NotYet(); }
int16_t DirectoryFMC() { NotYet(); }
bool Format720() { NotYet(); }

}  // namespace engine::disc
