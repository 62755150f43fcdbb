#include "DstTextHeader.h"

#include <cmath>

#include "ByteHelpers.h"
#include "Numbers.h"
#include "Strings.h"

namespace engine {

namespace {

constexpr int kLabelLength = 8;
constexpr char kLineEnd = '\r';

// The number in decimal preceded by blanks; only the last `width` characters
// are kept, so a longer number loses its leading digits.
std::string RightAligned(long long value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() >= width) return digits.substr(digits.size() - width);
  return std::string(width - digits.size(), ' ') + digits;
}

long long Magnitude(double value) { return std::llabs(static_cast<long long>(value)); }

std::string Label(const std::string& sourcePath) {
  std::string name = FileNameOfPath(sourcePath) + std::string(kLabelLength, ' ');
  return name.substr(0, kLabelLength);
}

std::string MachineTag(const std::string& destPath) {
  switch (destPath.empty() ? '\0' : destPath.back()) {
    case 'T': return "TAJ";
    case 'B': return "BAR";
    case 'Z': return "ZSK";
    case 'M': return "PFA";
    case 'P': return "QEP";
    default: return "   ";
  }
}

}  // namespace

std::string BuildDstTextHeader(const Conversion& c) {
  std::string text;
  text.reserve(kDstTextHeaderSize);
  text += "LA:" + Label(c.sourcePath) + " DSC." + MachineTag(c.destPath) + kLineEnd;
  text += "ST:" + RightAligned(c.stitchCount, 7) + kLineEnd;
  text += "CO:" + RightAligned(c.colourCount, 3) + kLineEnd;
  text += "+X:" + RightAligned(Magnitude(c.maxPosX), kTextExtentWidth) + kLineEnd;
  text += "-X:" + RightAligned(Magnitude(c.minPosX), kTextExtentWidth) + kLineEnd;
  text += "+Y:" + RightAligned(Magnitude(c.minPosY), kTextExtentWidth) + kLineEnd;
  text += "-Y:" + RightAligned(Magnitude(c.maxPosY), kTextExtentWidth) + kLineEnd;
  text += std::string("AX:") + (c.endX < 0 ? "-" : "+") +
          RightAligned(std::llabs(static_cast<long long>(c.endX)), kTextExtentWidth) + kLineEnd;
  text += std::string("AY:") + (c.endY > 0 ? "-" : "+") +
          RightAligned(std::llabs(static_cast<long long>(c.endY)), kTextExtentWidth) + kLineEnd;
  return text;
}

void WriteDstTextTrailer(Conversion& c) {
  // Minus the midpoints of the X range and the upward Y range, so a reader
  // can draw the design centred on the origin.
  double offsetX = rt::Fix((std::abs(c.minSumX) - std::abs(c.maxSumX)) / 2.0);
  double offsetY = rt::Fix((std::abs(c.minSumY) - std::abs(c.maxSumY)) / 2.0);
  c.dest.WriteAt(0, BuildDstTextHeader(c));
  c.dest.WriteAt(kCentreOffsetsOffset, Int16ToBytes(offsetX) + Int16ToBytes(offsetY));
}

}  // namespace engine
