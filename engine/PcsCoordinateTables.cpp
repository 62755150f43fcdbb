/*
 * Converts positions to 3-byte coordinates and back through four per-thread keyed tables. Both
 * directions are built from CoordinateOfStep, so an encoded position decodes to itself. Encoding
 * depends on the tables being filled first, while decoding falls back to arithmetic when a key is
 * absent, even with empty tables.
 */
#include "PcsCoordinateTables.h"

#include <cstdio>

#include "KeyedCollection.h"
#include "Numbers.h"

namespace engine {

namespace {

// Fraction bytes of 0, 0.6, 0.2, 0.8 and 0.4, cut to 1/256, for n mod 5.
constexpr uint8_t kFractionOfRemainder[5] = {0, 153, 51, 204, 102};

struct Tables {
  rt::KeyedCollection<std::string> encodeX, encodeY;
  rt::KeyedCollection<int32_t> decodeX, decodeY;
};

Tables& PcsTables() {
  thread_local Tables tables;
  return tables;
}

// n counts 0.1 mm from the lowest allowed position.
PcsCoordinate CoordinateOfStep(int n) {
  // Integer arithmetic keeps the grid exact: n = 7 gives 21 / 5 = 4 whole units, and remainder 2
  // picks 51, about 0.2 of 256.
  int whole = 3 * n / 5;
  return {static_cast<uint8_t>(whole / 256), static_cast<uint8_t>(whole % 256), kFractionOfRemainder[n % 5]};
}

// Three digits a byte keep the keys distinct: 1, 104, 0 becomes 001104000, and ten characters hold
// the nine digits and the terminator.
std::string DecodeKey(PcsCoordinate c) {
  char key[10];
  std::snprintf(key, sizeof key, "%03u%03u%03u", c.hi, c.mid, c.frac);
  return key;
}

std::string EncodeValue(PcsCoordinate c) {
  return {static_cast<char>(c.hi), static_cast<char>(c.mid), static_cast<char>(c.frac)};
}

void BuildDecode(rt::KeyedCollection<int32_t>& table, int offset) {
  for (int n = 0; n <= 2 * offset; ++n) table.Add(DecodeKey(CoordinateOfStep(n)), n - offset);
}

void BuildEncode(rt::KeyedCollection<std::string>& table, int offset) {
  for (int n = 0; n <= 2 * offset; ++n) table.Add(std::to_string(n - offset), EncodeValue(CoordinateOfStep(n)));
}

bool Encode(const rt::KeyedCollection<std::string>& table, int limit, int32_t position, PcsCoordinate& out) {
  // Tested before the lookup so that an out-of-range position returns false, leaving out
  // untouched, instead of raising on a missing key.
  if (position < -limit || position > limit) return false;
  const std::string& v = table.Item(std::to_string(position));
  out = {static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2])};
  return true;
}

int32_t Decode(const rt::KeyedCollection<int32_t>& table, int offset, PcsCoordinate c) {
  if (const int32_t* p = table.Find(DecodeKey(c))) return *p;
  // Units of 1/256 of 1/6 mm; one 0.1 mm step is 0.6 of 1/6 mm = 153.6 units.
  double raw = (c.hi * 65536.0 + c.mid * 256.0 + c.frac) / 153.6;
  // Bytes 1, 104, 100 make 92260 / 153.6 = 600.65, so step 601 and, with the X offset of 600,
  // position 1. Coordinates beyond the grid give positions beyond the table limits.
  return static_cast<int32_t>(rt::RoundHalfEven(raw)) - offset;
}

}  // namespace

void BuildPcsDecodeTables() {
  BuildDecode(PcsTables().decodeX, kPcsMaxX);
  BuildDecode(PcsTables().decodeY, kPcsMaxY);
}

void BuildPcsEncodeTables() {
  BuildEncode(PcsTables().encodeX, kPcsMaxX);
  BuildEncode(PcsTables().encodeY, kPcsMaxY);
}

void ClearPcsTables() {
  // Emptied entry by entry from the front, as every lookup table is released.
  Tables& t = PcsTables();
  while (t.decodeX.Count()) t.decodeX.RemoveFirst();
  while (t.decodeY.Count()) t.decodeY.RemoveFirst();
  while (t.encodeX.Count()) t.encodeX.RemoveFirst();
  while (t.encodeY.Count()) t.encodeY.RemoveFirst();
}

bool PcsTablesBuilt() { return PcsTables().encodeX.Count() != 0; }

bool EncodePcsX(int32_t position, PcsCoordinate& out) { return Encode(PcsTables().encodeX, kPcsMaxX, position, out); }
bool EncodePcsY(int32_t position, PcsCoordinate& out) { return Encode(PcsTables().encodeY, kPcsMaxY, position, out); }
int32_t DecodePcsX(PcsCoordinate c) { return Decode(PcsTables().decodeX, kPcsMaxX, c); }
int32_t DecodePcsY(PcsCoordinate c) { return Decode(PcsTables().decodeY, kPcsMaxY, c); }

}  // namespace engine
