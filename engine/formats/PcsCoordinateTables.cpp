#include "PcsCoordinateTables.h"

#include <cstdio>

#include "ModuleState.h"
#include "Numbers.h"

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

template <typename T>
void Empty(rt::KeyedCollection<T>& table) {
  while (table.Count() > 0) table.RemoveFirst();
}

void FillDecode(rt::KeyedCollection<int16_t>& table, int limit) {
  for (int p = -limit; p <= limit; ++p) {
    Coordinate c = CoordinateOf(p, limit);
    table.Add(PcsDecodeKey(c.hi, c.mid, c.frac), static_cast<int16_t>(p));
  }
}

void FillEncode(rt::KeyedCollection<std::string>& table, int limit) {
  for (int p = -limit; p <= limit; ++p) {
    Coordinate c = CoordinateOf(p, limit);
    table.Add(std::to_string(p), std::string{static_cast<char>(c.hi), static_cast<char>(c.mid), static_cast<char>(c.frac)});
  }
}

bool Encode(const rt::KeyedCollection<std::string>& table, int limit, int32_t position, PcsCoordinate& out) {
  if (position < -limit || position > limit) return false;
  const std::string& v = table.Item(std::to_string(position));
  out = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2])};
  return true;
}

int32_t Decode(const rt::KeyedCollection<int16_t>& table, int limit, PcsCoordinate c) {
  if (const int16_t* p = table.Find(PcsDecodeKey(c.hi, c.mid, c.frac))) return *p;
  double steps = (c.hi * 65536.0 + c.mid * 256.0 + c.frac) / kFractionUnitsPerStep;
  return static_cast<int32_t>(rt::RoundHalfEven(steps)) - limit;
}

}  // namespace

std::string PcsDecodeKey(int hi, int mid, int frac) {
  char key[16];
  std::snprintf(key, sizeof key, "%03d%03d%03d", hi & 0xFF, mid & 0xFF, frac & 0xFF);
  return key;
}

void BuildPcsDecodeTables() {
  FillDecode(Module().pcsTables.decodeX, kXLimit);
  FillDecode(Module().pcsTables.decodeY, kYLimit);
}

void BuildPcsEncodeTables() {
  FillEncode(Module().pcsTables.encodeX, kXLimit);
  FillEncode(Module().pcsTables.encodeY, kYLimit);
}

void ClearPcsDecodeTables() {
  Empty(Module().pcsTables.decodeX);
  Empty(Module().pcsTables.decodeY);
}

void ClearPcsEncodeTables() {
  Empty(Module().pcsTables.encodeX);
  Empty(Module().pcsTables.encodeY);
}

bool EncodePcsX(int32_t position, PcsCoordinate& out) { return Encode(Module().pcsTables.encodeX, kXLimit, position, out); }
bool EncodePcsY(int32_t position, PcsCoordinate& out) { return Encode(Module().pcsTables.encodeY, kYLimit, position, out); }
int32_t DecodePcsX(PcsCoordinate c) { return Decode(Module().pcsTables.decodeX, kXLimit, c); }
int32_t DecodePcsY(PcsCoordinate c) { return Decode(Module().pcsTables.decodeY, kYLimit, c); }

}  // namespace engine
