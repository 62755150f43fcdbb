#include "CompressionMembers.h"

#include "RuntimeError.h"

// Stand-ins until the compression kit is built.
namespace engine {

namespace {
[[noreturn]] void NotYet() { rt::Raise(rt::kObjectDoesNotSupport, "The compression members are not available yet"); }
}  // namespace

int32_t CompressFileExtern(const std::string&, const std::string&) { NotYet(); }
int32_t DecompressFileExtern(const std::string&, const std::string&) { NotYet(); }
std::string CompressMemExtern(const std::string&) { NotYet(); }
std::string DecompressMemExtern(const std::string&) { NotYet(); }

}  // namespace engine
