#include "PcsCoordinateTables.h"

#include <cstdio>

#include "ModuleState.h"

namespace engine {

namespace {

constexpr int kXLimit = 600;  // X from -600 to 600
constexpr int kYLimit = 575;  // Y from -575 to 575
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

}  // namespace engine
