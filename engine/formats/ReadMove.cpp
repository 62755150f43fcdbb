/*
 * Copies a reader's result into the conversion, passing both moves and the raised colour count
 * through CheckInt16.
 */
#include "ReadMove.h"

#include "Numbers.h"

namespace engine::formats {

void TakeMove(Conversion& c, const ReadMove& move) {
  c.recordType = move.type;
  c.deltaX = rt::CheckInt16(move.dx);
  c.deltaY = rt::CheckInt16(move.dy);
  c.colourCount = rt::CheckInt16(c.colourCount + move.newBlocks);
}

}  // namespace engine::formats
