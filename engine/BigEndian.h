#pragma once
// Big-endian numbers as byte strings (most significant byte first), for the
// VP3 and SHV codecs, and the two readers they use on an open file.
// All routines are safe to call from two threads at once.
#include <cstdint>
#include <string>

namespace rt {
class BinaryFile;
}

namespace engine {

// The value truncated toward zero, as 16-bit two's complement; outside
// -65536..65535 raises 5 (as the little-endian form does).
std::string Int16ToBytesBE(double value);
// The value rounded (halves to even) as 32-bit two's complement; outside the
// signed or unsigned 32-bit range raises 6.
std::string Int32ToBytesBE(double value);
int16_t BytesToInt16BE(const std::string& two);   // raises 5 unless 2 bytes
int32_t BytesToInt32BE(const std::string& four);  // raises 5 unless 4 bytes

// The next 1, 2 or 4 bytes of the file as an unsigned byte or a big-endian
// signed number; another width skips that many bytes and gives 0. A read that
// runs past the end of the file raises 62, so a truncated header is reported,
// never read as zeros.
int32_t ReadNumberBE(rt::BinaryFile& file, int width);
// The next `count` bytes as text, each zero byte turned into a blank; raises 62
// when the file ends first.
std::string ReadFixedText(rt::BinaryFile& file, int64_t count);

}  // namespace engine
