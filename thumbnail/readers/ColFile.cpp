#include "ColFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ColourOverride.h"
#include "Numbers.h"
#include "ReaderFrame.h"

namespace thumb {
namespace {

// A text this long cannot be a colour list; it is not read.
constexpr int64_t kMaxColFileBytes = int64_t{1} << 20;
constexpr size_t kMaxTokenCharacters = 9;
constexpr char kSeparators[] = "\r\n,";

// Token 0 is the count and every fourth from 1 a colour's number: skipped.
bool IsColourByte(size_t tokenNumber) { return tokenNumber != 0 && tokenNumber % 4 != 1; }

// The low byte of the token's number; a number too large to have one is 0.
uint8_t ColourByte(const std::string& token) {
  double value = std::trunc(rt::Val(token));
  if (!(std::fabs(value) < 1e15)) return 0;
  return static_cast<uint8_t>(static_cast<int64_t>(value) & 0xFF);
}

}  // namespace

bool LoadColFile(const std::string& designPath, std::string& colours) {
  if (!HasSidecarName(designPath)) return false;
  std::string text;
  if (ReadDesignBytes(SidecarPath(designPath, "col"), 0, text, kMaxColFileBytes) != kThumbLoaded)
    return false;
  colours.clear();
  size_t tokenNumber = 0;
  size_t at = 0;
  while (at < text.size() && colours.size() < kMaxColFileColourBytes) {
    size_t end = text.find_first_of(kSeparators, at);
    if (end == std::string::npos) end = text.size();
    if (end > at) {
      if (IsColourByte(tokenNumber)) {
        std::string token = text.substr(at, std::min(end - at, kMaxTokenCharacters));
        colours.push_back(static_cast<char>(ColourByte(token)));
      }
      ++tokenNumber;
    }
    at = end + 1;
  }
  return true;
}

}  // namespace thumb
