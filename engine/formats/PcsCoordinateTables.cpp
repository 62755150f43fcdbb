#include "PcsCoordinateTables.h"

#include "Numbers.h"
#include "RuntimeError.h"

namespace engine {

namespace {

constexpr int kXLimit = kPcsMaxX;
constexpr int kYLimit = kPcsMaxY;
// One 0.1 mm step is 0.6 of 1/6 mm, 153.6 units of its 8-bit fraction.
constexpr double kFractionUnitsPerStep = 153.6;
// n mod 5 -> the fraction 0, 0.6, 0.2, 0.8 or 0.4 of 3n/5, cut to 1/256.
constexpr int kFractions[5] = {0, 153, 51, 204, 102};

struct Coordinate {
  int hi, mid, frac;
};

// Position p of an axis whose positions start at -limit.
Coordinate CoordinateOf(int p, int limit) {
  int n = p + limit;
  int whole = 3 * n / 5;
  return {whole / 256, whole % 256, kFractions[n % 5]};
}

bool Encode(bool built, int limit, int32_t position, PcsCoordinate& out) {
  if (!built) rt::Raise(rt::kInvalidArgument);
  if (position < -limit || position > limit) return false;
  Coordinate c = CoordinateOf(position, limit);
  out = {static_cast<uint8_t>(c.hi), static_cast<uint8_t>(c.mid), static_cast<uint8_t>(c.frac)};
  return true;
}

// A grid point's fraction is cut by less than one unit of 1/153.6 step, so
// rounding the fixed-point value to the nearest step gives back its position:
// one rule serves the grid and the coordinates other software writes between
// its points or from another origin.
int32_t Decode(bool built, int limit, PcsCoordinate c) {
  if (!built) rt::Raise(rt::kInvalidArgument);
  double steps = (c.hi * 65536.0 + c.mid * 256.0 + c.frac) / kFractionUnitsPerStep;
  return static_cast<int32_t>(rt::RoundHalfEven(steps)) - limit;
}

// Like the thread tables, one set per engine thread, shared by its objects.
PcsCoordinateTables& Tables() {
  thread_local PcsCoordinateTables tables;
  return tables;
}

// Building the tables marks them in use: a second engine object of the same
// thread fails here as it always has, with the duplicate-key error.
void MarkBuilt(bool& built) {
  if (built) rt::Raise(rt::kDuplicateKey);
  built = true;
}

}  // namespace

void BuildPcsDecodeTables() { MarkBuilt(Tables().decodeBuilt); }
void BuildPcsEncodeTables() { MarkBuilt(Tables().encodeBuilt); }
void ClearPcsDecodeTables() { Tables().decodeBuilt = false; }
void ClearPcsEncodeTables() { Tables().encodeBuilt = false; }
const PcsCoordinateTables& PcsTablesInUse() { return Tables(); }

bool EncodePcsX(int32_t position, PcsCoordinate& out) { return Encode(Tables().encodeBuilt, kXLimit, position, out); }
bool EncodePcsY(int32_t position, PcsCoordinate& out) { return Encode(Tables().encodeBuilt, kYLimit, position, out); }
int32_t DecodePcsX(PcsCoordinate c) { return Decode(Tables().decodeBuilt, kXLimit, c); }
int32_t DecodePcsY(PcsCoordinate c) { return Decode(Tables().decodeBuilt, kYLimit, c); }

}  // namespace engine
