#pragma once
// Between positions in 0.1 mm (X -600..600, Y -575..575) and the 3-byte
// fixed-point coordinates (1/6 mm, 8 fraction bits) of PCS and PCM designs.
// Both directions are a formula of the position, so nothing is stored: object
// creation marks the tables built (decode first) and release unmarks them.
#include <cstdint>

namespace engine {

inline constexpr int kPcsMaxX = 600;
inline constexpr int kPcsMaxY = 575;

struct PcsCoordinate {
  uint8_t hi = 0, mid = 0, frac = 0;
  bool operator==(const PcsCoordinate&) const = default;
};

// Whether the translations are in use by a live engine object of this thread.
struct PcsCoordinateTables {
  bool encodeBuilt = false;
  bool decodeBuilt = false;
};

void BuildPcsDecodeTables();
void BuildPcsEncodeTables();
void ClearPcsDecodeTables();
void ClearPcsEncodeTables();
const PcsCoordinateTables& PcsTablesInUse();

// The coordinate of a position; false when the position is outside the range
// (the writer then refuses with -17005). Raises 5 when the tables are not built.
bool EncodePcsX(int32_t position, PcsCoordinate& out);
bool EncodePcsY(int32_t position, PcsCoordinate& out);

// The position of a coordinate: its fixed-point value rounded to the nearest
// 0.1 mm (halves to even). Grid points decode to their own position, and the
// coordinates other software writes between grid points (other fraction
// bytes, or another origin) read with the same meaning. Raises 5 when the
// tables are not built.
int32_t DecodePcsX(PcsCoordinate c);
int32_t DecodePcsY(PcsCoordinate c);

}  // namespace engine
