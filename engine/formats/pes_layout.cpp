/*
 * Builds the fixed and variable parts of a PES file as byte strings, which callers join or write
 * over earlier bytes. Header leaves zeros for values known later, and BoundingBox and HalfSizes
 * make the bytes that fill them at the offsets LayoutFor selects. StitchHeader and StartValue are
 * a pair: one stores a start point, the other decodes it, so their encodings must change together.
 * No function keeps state between calls.
 */
#include "pes_layout.h"

#include <cmath>

#include "ByteHelpers.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace engine::pes {

namespace {

// Going through int and a cast keeps zero bytes and values above 127, which a plain C string
// literal would cut short or refuse as char.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// The first variant's header from offset 14 on, with the patched fields zero.
std::string FirstVariantBody() {
  std::string s = Bytes({0x01, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00});
  s += "CEmbOne";
  // Both copies of the bounding box, offsets 31 to 46 of the first variant.
  s += std::string(16, '\0');
  s += Bytes({0x00, 0x00, 0x80, 0x3F}) + std::string(8, '\0') + Bytes({0x00, 0x00, 0x80, 0x3F}) +
       Bytes({0x00, 0x00, 0x7A, 0x44, 0x00, 0x00, 0x7A, 0x44});
  s += Bytes({0x01, 0x00});
  // Offsets 73 to 88: four bytes of half sizes, four of sizes, then eight that stay zero.
  s += std::string(4 + 4 + 8, '\0');
  s += Bytes({0x32, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00});
  s += "CSewSeg";
  return s;
}

constexpr int kFirstVariantBodyStart = 14;
constexpr int kSharedPartStart = 16;  // the second variant repeats the first from here

std::string U16(long v) { return Int16ToBytes(static_cast<double>(v)); }

}  // namespace

// Any code but 6 gets the first variant, the same test as in Header, so offsets and bytes agree.
// The reference is to a constant and stays valid.
const HeaderLayout& LayoutFor(int hoopCode) { return hoopCode == 6 ? kSecondVariant : kFirstVariant; }

std::string Header(int hoopCode, bool hoopRotated) {
  const std::string body = FirstVariantBody();
  if (hoopCode != 6) {
    std::string h = "#PES0001" + std::string(4, '\0');
    h += Bytes({hoopCode == 5 ? 1 : 0, 0});
    return h + body;
  }
  std::string h = "#PES0040" + std::string(4, '\0') + Bytes({0x01, 0x00}) + "01" + std::string(7, '\0');
  // These six bytes start at offset 23, where the reader looks for 04 01 A0 to recognise a turned
  // design.
  h += hoopRotated ? Bytes({0x04, 0x01, 0xA0, 0x00, 0x01, 0x00}) : Bytes({0xA0, 0x00, 0x04, 0x01, 0x00, 0x00});
  h += Bytes({0x07, 0x00, 0x13, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x19, 0x00, 0x01});
  h += std::string(7, '\0');
  // 49 bytes precede this point, so what lay at offset 16 now lies at 49, the 33-byte shift of
  // kSecondVariant. Adding or dropping a byte above would break those offsets.
  return h + body.substr(kSharedPartStart - kFirstVariantBodyStart);
}

// Y changes sign, so the top edge comes from maxY. For X -100 to 100 and Y -50 to 80 the values
// are 900, 920, 1100 and 1050.
std::string BoundingBox(double minX, double minY, double maxX, double maxY) {
  std::string box = Int16ToBytes(minX + kBoxBias) + Int16ToBytes(-maxY + kBoxBias) +
                    Int16ToBytes(maxX + kBoxBias) + Int16ToBytes(-minY + kBoxBias);
  return box + box;
}

// Minus half the width as an unsigned 16-bit value; a design without width
// has 0 there (65536 does not fit the field).
std::string HalfSizes(double minX, double minY, double maxX, double maxY) {
  // The absolute values add up to the width when the extent includes zero. X from -100 to 100
  // gives 65536 - 100 = 65436.
  double minusHalfWidth = 65536 - (std::fabs(minX) + std::fabs(maxX)) / 2;
  if (minusHalfWidth > 65535) minusHalfWidth -= 65536;
  return Int16ToBytes(minusHalfWidth) + Int16ToBytes((std::fabs(minY) + std::fabs(maxY)) / 2);
}

std::string BlockHeader(int type, int colour, int pointCount) {
  return U16(type) + U16(colour) + U16(pointCount);
}

// Threads 5 and 20 with first blocks 0 and 3 give the count 2, then the pairs 5, 3 and 20, 0. The
// first entry of firstBlocks is not written, and a missing one counts as 0.
std::string ColourList(const std::vector<int>& threads, const std::vector<int>& firstBlocks) {
  std::string s = Bytes({static_cast<int>(threads.size() & 0xFF), 0, 0, 0});
  for (size_t i = 0; i < threads.size(); ++i) {
    s += Bytes({threads[i] & 0xFF, 0});
    s += U16(i + 1 < firstBlocks.size() ? firstBlocks[i + 1] : 0);
  }
  return s + std::string(7, '\0');
}

std::string PecLabelOf(const std::string& destinationPath) {
  std::string name = FileNameOfPath(destinationPath);
  // Drops the last four characters as the extension, so "rose.pes" gives "ROSE"; a name of four
  // characters or fewer gives an empty label.
  name = name.size() > 4 ? name.substr(0, name.size() - 4) : "";
  return rt::UCase(name);
}

std::string PecHeader(const std::string& designName, const std::vector<int>& threads) {
  std::string h(kPecHeaderSize, ' ');
  std::string label = designName.substr(0, kPecLabelLength);
  // The label must be exactly 16 long, or the replace below would change the header's size and
  // move the fields after it.
  label.resize(kPecLabelLength, ' ');
  h.replace(0, 3, "LA:");
  h.replace(3, kPecLabelLength, label);
  h[kPecLabelEnd] = '\r';
  h.replace(kPecFixedOffset, 4, Bytes({0xFF, 0x00, 0x06, 0x26}));
  // Stored as the count less one; an empty list wraps to 255.
  h[kPecColourCountOffset] = static_cast<char>((threads.size() - 1) & 0xFF);
  for (size_t i = 0; i < threads.size() && kPecThreadListOffset + i < h.size(); ++i)
    h[kPecThreadListOffset + i] = static_cast<char>(threads[i] & 0xFF);
  return h;
}

std::string StitchHeader(int64_t stitchBytes, int width, int height, int32_t startX, int32_t startY) {
  // The reader subtracts the same extra again to get the number of stitch bytes.
  const int64_t count = stitchBytes + kStitchCountExtra;
  if (count > 0xFFFFFF) rt::Raise(rt::kOverflow);  // the field has 24 bits
  std::string h = Bytes({0, 0});
  h += Bytes({static_cast<int>(count & 0xFF), static_cast<int>((count >> 8) & 0xFF),
              static_cast<int>((count >> 16) & 0xFF)});
  h += Bytes({0x31, 0xFF, 0xF0});
  h += U16(width) + U16(height);
  h += Bytes({0xE0, 0x01, 0xB0, 0x01});
  // Stored high byte first, unlike the fields above. Width 101 and startX -20 give 0x9000 + 50 -
  // 20 = 0x901E.
  for (long v : {kStartValueBase + static_cast<long>(rt::Fix(width / 2.0)) + startX,
                 kStartValueBase + static_cast<long>(rt::Fix(height / 2.0)) + startY})
    h += Bytes({static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)});
  return h;
}

int32_t StartValue(int first, int second) {
  // The high bit marks a 12-bit signed value: 90 1E gives 30, and 8F FB gives 4091 - 4096 = -5.
  // Without that bit the first byte alone is a 7-bit signed value, so 127 is -1.
  if (first & 0x80) {
    int32_t v = (first & 0x0F) * 256 + second;
    return v >= 2048 ? v - 4096 : v;
  }
  return first >= 64 ? first - 128 : first;
}

std::string Graphics(const std::vector<std::string>& images, const std::vector<int>& threads) {
  const std::string top = Bytes({0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x08, 0x00, 0x00, 0x00, 0x00, 0x10,
                                 0x04, 0x00, 0x00, 0x00, 0x00, 0x20, 0x02, 0x00, 0x00, 0x00, 0x00});
  const std::string bottom = Bytes({0x20, 0x08, 0x00, 0x00, 0x00, 0x00, 0x10, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F});
  std::string s = Bytes({0xFF}) + std::string(6, '\0');
  for (size_t i = 0; i < images.size(); ++i) {
    s += top + images[i] + bottom;
    // Each image has six zero bytes before and after it, so two neighbours have 12 between them.
    s += std::string(i + 1 < images.size() ? 12 : 6, '\0');
  }
  s += static_cast<char>((threads.size() - 1) & 0xFF);
  for (int t : threads) s += static_cast<char>(t & 0xFF);
  return s + std::string(126, ' ');
}

// 2.45 gives 3 and -2.5 gives -2. The floor comes first, so rt::CInt gets a whole number and has
// no half to round.
int16_t PassOffset(double v) { return rt::CInt(std::floor(v + 0.1 + 0.5)); }

}  // namespace engine::pes
