#pragma once
// The four keyed tables between positions in 0.1 mm (X -600..600, Y -575..575)
// and the 3-byte fixed-point coordinates (1/6 mm, 8 fraction bits) of PCS and
// PCM designs. They live in the module state; object creation fills them
// (decode tables first) and release empties them.
#include <cstdint>
#include <string>

namespace engine {

inline constexpr int kPcsMaxX = 600;
inline constexpr int kPcsMaxY = 575;

struct PcsCoordinate {
  uint8_t hi = 0, mid = 0, frac = 0;
  bool operator==(const PcsCoordinate&) const = default;
};

void BuildPcsDecodeTables();
void BuildPcsEncodeTables();
void ClearPcsDecodeTables();
void ClearPcsEncodeTables();

// The 9-digit decode key of a coordinate: hi, mid and frac, three digits each.
std::string PcsDecodeKey(int hi, int mid, int frac);

// The coordinate of a position; false when the position is outside the range
// (the writer then refuses with -17005). Raises 5 when the tables are not built.
bool EncodePcsX(int32_t position, PcsCoordinate& out);
bool EncodePcsY(int32_t position, PcsCoordinate& out);

// The position of a coordinate. Coordinates on the tables' grid are looked up;
// other software writes coordinates between grid points (other fraction bytes,
// or another origin), which are decoded arithmetically with the same
// fixed-point meaning and rounded to the nearest 0.1 mm (halves to even): a
// grid point gives the same value either way.
int32_t DecodePcsX(PcsCoordinate c);
int32_t DecodePcsY(PcsCoordinate c);

}  // namespace engine
