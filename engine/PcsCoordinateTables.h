#pragma once
// The coordinate tables of PCS and PCM designs: positions in 0.1 mm (X -600 to
// 600, Y -575 to 575) against the 3-byte fixed-point coordinates those files
// hold (16 integer bits and 8 fraction bits, in 1/6 mm, offset so that every
// allowed position is positive). The four keyed tables are built when an
// engine object is created and emptied when it is released; like the rest of
// the engine's module state there is one set per thread.
#include <cstdint>
#include <string>

namespace engine {

constexpr int kPcsMaxX = 600;
constexpr int kPcsMaxY = 575;

struct PcsCoordinate {
  uint8_t hi = 0, mid = 0, frac = 0;
  bool operator==(const PcsCoordinate&) const = default;
};

// Fill the tables (a table already filled raises 457, the keyed collection's
// duplicate-key error, which is how a second engine object fails).
void BuildPcsDecodeTables();
void BuildPcsEncodeTables();
void ClearPcsTables();
bool PcsTablesBuilt();

// The coordinate of a position; false when the position is outside the range
// (the caller reports -17005). Raises 5 when the tables are not built.
bool EncodePcsX(int32_t position, PcsCoordinate& out);
bool EncodePcsY(int32_t position, PcsCoordinate& out);

// The position of a coordinate. Coordinates on the tables' grid are looked up;
// other software writes coordinates between grid points (other fraction bytes,
// or a different origin), which are decoded arithmetically with the same
// fixed-point meaning and rounded to the nearest 0.1 mm (halves to even), so
// the same value comes out either way for a grid point.
int32_t DecodePcsX(PcsCoordinate c);
int32_t DecodePcsY(PcsCoordinate c);

}  // namespace engine
