#pragma once
// CND designs: no header and no end record, 5-byte records of absolute
// positions in 1/60 mm (+Y up) and of machine functions. The engine reads
// them into QCD files, which keep the CND record kinds as their record types,
// and writes them from QEP or QCD files.
#include <cstdint>
#include <string>

namespace engine::formats {

constexpr size_t kCndRecordSize = 5;
constexpr int kCndUnitsPerTenth = 6;

// One CND record as the reader sees it: the record type (6 to 12 for
// positions, 11 to 20 and 31 for functions; -1 for a function it does not
// know), the position in 0.1 mm (+Y down, as QEP keeps it), and for
// functions with a parameter that parameter.
struct CndRecord {
  int16_t type = 0;
  double posX = 0, posY = 0;
  double parameter = 0;       // P; 0 when the function has none
  int functionSevenX = -1;    // X of a function-7 record, -1 for any other record
  bool colourChange = false;
};
CndRecord DecodeCndRecord(const std::string& five);

// The writer's state: after a jump record it stays in jump mode until the
// next record that is not a jump.
struct CndWriterState {
  bool jumpMode = false;
};
// The bytes of a QEP record of type `type` at the stored `x`, `y` (0.1 mm,
// +Y down): the record itself, after the function record that enters or
// leaves jump mode when one is due.
std::string EncodeCndRecord(int type, int x, int y, CndWriterState& state);

// The 14-bit magnitude of a CND number in 1/60 mm.
int32_t CndMagnitude(unsigned char high, unsigned char low, bool bit14);

}  // namespace engine::formats
