/*
 * Converts numbers to and from byte strings with the high byte first, and reads such numbers and
 * fixed-length text from an open file. Both readers go through ReadExactly, which turns a short
 * read into an error, so the decoders receive strings of exactly the requested length.
 */
#include "BigEndian.h"

#include <cmath>

#include "BinaryFile.h"
#include "Numbers.h"
#include "RuntimeError.h"

namespace engine {

std::string Int16ToBytesBE(double value) {
  double v = std::trunc(value);
  // Written as a negated range test so that NaN is refused too.
  if (!(v >= -65536 && v <= 65535)) rt::Raise(rt::kInvalidArgument);
  long n = static_cast<long>(v);
  // Negative values wrap into 0..65535: -2 becomes 65534, stored as FF FE, and -65536 becomes 0.
  if (n < 0) n += 65536;
  return {static_cast<char>((n >> 8) & 0xFF), static_cast<char>(n & 0xFF)};
}

std::string Int32ToBytesBE(double value) {
  double r = rt::RoundHalfEven(value);
  if (!(r >= -2147483648.0 && r <= 4294967295.0)) rt::Raise(rt::kOverflow);
  // Signed and unsigned inputs share bit patterns: -1 and 4294967295 both give FF FF FF FF.
  auto u = static_cast<uint32_t>(r < 0 ? static_cast<int64_t>(r) + 4294967296LL : static_cast<int64_t>(r));
  std::string out(4, '\0');
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>((u >> (8 * (3 - i))) & 0xFF);
  return out;
}

int16_t BytesToInt16BE(const std::string& two) {
  if (two.size() != 2) rt::Raise(rt::kInvalidArgument);
  auto u = static_cast<uint16_t>((static_cast<unsigned char>(two[0]) << 8) | static_cast<unsigned char>(two[1]));
  return static_cast<int16_t>(u);
}

int32_t BytesToInt32BE(const std::string& four) {
  if (four.size() != 4) rt::Raise(rt::kInvalidArgument);
  uint32_t u = 0;
  // The unsigned char cast stops bytes from 80 hex up being sign-extended over the bytes already
  // gathered.
  for (char c : four) u = (u << 8) | static_cast<unsigned char>(c);
  return static_cast<int32_t>(u);
}

namespace {

std::string ReadExactly(rt::BinaryFile& file, int64_t count) {
  if (count < 0) rt::Raise(rt::kInvalidArgument);
  std::string bytes = file.Read(static_cast<size_t>(count));
  if (static_cast<int64_t>(bytes.size()) != count) rt::Raise(rt::kInputPastEnd);
  return bytes;
}

}  // namespace

int32_t ReadNumberBE(rt::BinaryFile& file, int width) {
  std::string bytes = ReadExactly(file, width);
  // One byte FF gives 255, but two bytes FF FE give -2.
  switch (width) {
    case 1: return static_cast<unsigned char>(bytes[0]);
    case 2: return BytesToInt16BE(bytes);
    case 4: return BytesToInt32BE(bytes);
    default: return 0;
  }
}

std::string ReadFixedText(rt::BinaryFile& file, int64_t count) {
  std::string text = ReadExactly(file, count);
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

}  // namespace engine
