#pragma once
// The four keyed tables between positions in 0.1 mm (X -600..600, Y -575..575)
// and the 3-byte fixed-point coordinates (1/6 mm, 8 fraction bits) of PCS and
// PCM designs. They live in the module state; object creation fills them
// (decode tables first) and release empties them.
#include <string>

namespace engine {

void BuildPcsDecodeTables();
void BuildPcsEncodeTables();
void ClearPcsDecodeTables();
void ClearPcsEncodeTables();

// The 9-digit decode key of a coordinate: hi, mid and frac, three digits each.
std::string PcsDecodeKey(int hi, int mid, int frac);

}  // namespace engine
