#pragma once
// The ColFile beside an EMD design: comma and line separated decimal numbers,
// the colour count first, then four per colour (its number, R, G, B).
#include <string>

namespace thumb {

// At most this many colour bytes (200 colours) are kept.
constexpr size_t kMaxColFileColourBytes = 600;

// True when the design's ColFile (its path with "col" for the last three
// characters, found without regard to case) exists and could be read, also
// when it is empty; `colours` then holds R, G, B per colour.
bool LoadColFile(const std::string& designPath, std::string& colours);

}  // namespace thumb
