/*
 * Packs and unpacks little-endian integers, and maps paths to format codes and palette bytes to
 * colour components. The 16-bit routines wrap the inline ones of the header, while the 32-bit ones
 * do their own range and sign handling. Nothing here keeps state between calls.
 */
#include "ByteHelpers.h"

#include <cmath>

#include "Numbers.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace engine {

namespace {

// In the order they are compared; code 17 (any extension beginning with U) is
// tested after all of them.
struct FormatExtension {
  const char* letters;
  int16_t code;
};
constexpr FormatExtension kFormatExtensions[] = {
    {"DST", 0},  {"DSB", 1},  {"DSZ", 2},  {"KSM", 3},  {"QEP", 4},  {"T01", 5},  {"CND", 6},
    {"EXP", 7},  {"QCD", 8},  {"T03", 9},  {"10O", 10}, {"   ", 11}, {"VST", 12}, {"XXX", 13},
    {"EMD", 14}, {"JEF", 15}, {"SEW", 16}, {"PES", 18}, {"PCM", 19}, {"PCS", 20}, {"HUS", 21},
    {"VIP", 22}, {"SHV", 23}, {"TAP", 24}, {"T04", 25}, {"T05", 26}, {"VP3", 27},
};

}  // namespace

std::string Int16ToBytes(double value) {
  std::string out(2, '\0');
  PutInt16Bytes(out.data(), value);
  return out;
}

int16_t BytesToInt16(const std::string& two) {
  if (two.size() != 2) rt::Raise(rt::kInvalidArgument);
  return Int16FromBytes(two.data());
}

std::string Int32ToBytes(double value) {
  double r = rt::RoundHalfEven(value);
  if (!(r >= -2147483648.0 && r <= 4294967295.0)) rt::Raise(rt::kOverflow);
  // Negative values are stored as 2^32 plus the value: -2 becomes 4294967294, giving FE FF FF FF.
  // Both signs therefore share the byte loop below.
  uint32_t u = r < 0 ? static_cast<uint32_t>(static_cast<int64_t>(r) + 4294967296LL) : static_cast<uint32_t>(r);
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  return out;
}

double BytesToInt32(const std::string& four) {
  if (four.size() != 4) rt::Raise(rt::kInvalidArgument);
  double x = 0;
  for (int i = 3; i >= 0; --i) x = x * 256 + static_cast<unsigned char>(four[i]);
  // The sum is built unsigned in a double, which holds it exactly; the upper half then maps to
  // negatives, so FF FF FF FF gives 4294967295 and then -1.
  return x > 2147483647.0 ? -(4294967296.0 - x) : x;
}

std::string FileNameOfPath(const std::string& path) {
  size_t p = path.rfind('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

// Only the last three characters count and no dot is required: "a.dst" gives 0 and "a.u01" gives
// 17. An empty path gives -2.
int16_t FormatCodeOfFile(const std::string& path) {
  std::string last = rt::UCase(rt::Right(path, 3));
  for (const auto& f : kFormatExtensions)
    if (last == f.letters) return f.code;
  return !last.empty() && last[0] == 'U' ? 17 : -2;
}

std::string FormatExtensionOfCode(int16_t code) {
  // Code 11 is matched by three blanks in the table, so it must return before the search to give
  // an empty string.
  if (code == 11) return "";
  for (const auto& f : kFormatExtensions)
    if (f.code == code) return f.letters;
  return "";
}

int16_t PaletteComponent(const std::string& palette, int component, int colour) {
  if (component < 1 || component > 3) return 0;
  // For colour 2, component 1 gives 3 * 2 - 2 = 4, the byte at offset 3, and component 3 gives 6,
  // at offset 5.
  long index = 3L * colour - (3 - component);  // 1-based character position
  // As the runtime's Asc of a character outside the text: invalid argument.
  if (colour < 1 || index > static_cast<long>(palette.size())) rt::Raise(rt::kInvalidArgument);
  return static_cast<unsigned char>(palette[static_cast<size_t>(index - 1)]);
}

}  // namespace engine
