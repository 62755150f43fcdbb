#include "Pipeline.h"

#include <cmath>
#include <cstdlib>

#include "ModuleState.h"
#include "Numbers.h"
#include "QepFile.h"
#include "RuntimeError.h"

namespace engine {

namespace {

bool BeyondThreshold(int16_t d) { return d < -kSplitThreshold || d > kSplitThreshold; }

// Cuts the current move into n jumps of one step and a last piece with the
// move's own type; the frame feeds the pieces back while SplitPending is set.
void StartSplit(Conversion& c) {
  int16_t longest = c.module->maxStitchLen;
  if (longest == 0) rt::Raise(rt::kDivisionByZero);
  c.ownType = c.recordType;
  c.recordType = kJump;
  double q = std::sqrt(static_cast<double>(c.deltaX) * c.deltaX + static_cast<double>(c.deltaY) * c.deltaY) / longest;
  int16_t n = rt::CheckInt16(static_cast<long long>(rt::Fix(q)));
  c.pieceCount = n;
  c.stepX = static_cast<int16_t>(c.deltaX / (n + 1));
  c.stepY = static_cast<int16_t>(c.deltaY / (n + 1));
  c.restX = rt::CheckInt16(c.deltaX - static_cast<long long>(n) * c.stepX);
  c.restY = rt::CheckInt16(c.deltaY - static_cast<long long>(n) * c.stepY);
  c.deltaX = c.stepX;
  c.deltaY = c.stepY;
  c.splitPending = 1;
  c.pieceIndex = 0;
}

void SplitLongMove(Conversion& c) {
  if (c.splitPending) {
    c.recordType = kJump;
    c.pieceIndex += 1;
    if (c.pieceIndex != c.pieceCount) {
      c.deltaX = c.stepX;
      c.deltaY = c.stepY;
      return;
    }
    c.deltaX = c.restX;
    c.deltaY = c.restY;
    c.recordType = c.ownType;
    c.splitPending = 0;
    // The rounding of the steps can leave a last piece just over the
    // threshold (362 in steps of 120 leaves 122): cut that piece again, so no
    // machine is ever sent a move it cannot make.
    if (BeyondThreshold(c.deltaX) || BeyondThreshold(c.deltaY)) StartSplit(c);
  } else if (BeyondThreshold(c.deltaX) || BeyondThreshold(c.deltaY)) {
    StartSplit(c);
  }
}

// Half of a move, halves of odd moves to the even neighbour (245 gives 122,
// -245 gives -122), in whole numbers: the same as rounding d / 2 as a real.
int16_t HalfToEven(int16_t d) {
  const int floorHalf = d >> 1;  // arithmetic shift: toward minus infinity
  return static_cast<int16_t>((d & 1) && (floorHalf & 1) ? floorHalf + 1 : floorHalf);
}

// PES output writes long forms, so a long move only needs halving.
void HalvePesMove(Conversion& c) {
  if (!c.splitPending && !BeyondThreshold(c.deltaX) && !BeyondThreshold(c.deltaY)) return;
  if (c.splitPending) {
    c.splitPending = 0;
    c.deltaX = c.restX;
    c.deltaY = c.restY;
    c.recordType = c.ownType;
    return;
  }
  c.ownType = c.recordType;
  c.halfX = HalfToEven(c.deltaX);
  c.halfY = HalfToEven(c.deltaY);
  // Neither rest can leave the 16-bit range: it is the other half.
  c.restX = static_cast<int16_t>(c.deltaX - c.halfX);
  c.restY = static_cast<int16_t>(c.deltaY - c.halfY);
  c.splitPending = 1;
  c.deltaX = c.halfX;
  c.deltaY = c.halfY;
}

int16_t Negated(int16_t v) { return rt::CheckInt16(-static_cast<long long>(v)); }

void TurnClockwise(Conversion& c) {
  int16_t x = c.deltaX;
  c.deltaX = c.deltaY;
  c.deltaY = Negated(x);
}

void TurnCounterClockwise(Conversion& c) {
  int16_t x = c.deltaX;
  c.deltaX = Negated(c.deltaY);
  c.deltaY = x;
}

void TransformMove(Conversion& c) {
  if (c.rotateCode == 1) TurnClockwise(c);
  else if (c.rotateCode == 2) TurnCounterClockwise(c);
  if (c.flipCode == 1) c.deltaX = Negated(c.deltaX);
  else if (c.flipCode == 2) c.deltaY = Negated(c.deltaY);
  if (c.sourceRotated) TurnCounterClockwise(c);
  if (c.sewRotated) TurnCounterClockwise(c);
  // In the first two PES passes (PesAbsolute) only hoop 5 turns; the third turns every turned design.
  if (c.hoopRotated && (c.hoopCode == 5 || !c.pesAbsolute)) TurnClockwise(c);
}

void Widen(int16_t value, int16_t& low, int16_t& high) {
  if (value > high) high = value;
  if (value < low) low = value;
}

void Widen(int64_t value, int64_t& low, int64_t& high) {
  if (value > high) high = value;
  if (value < low) low = value;
}

void FollowPosition(Conversion& c) {
  c.sumX = rt::CheckInt16(static_cast<long long>(c.sumX) + c.deltaX);
  c.sumY = rt::CheckInt16(static_cast<long long>(c.sumY) + c.deltaY);
  Widen(c.sumX, c.minSumX, c.maxSumX);
  Widen(c.sumY, c.minSumY, c.maxSumY);
  Widen(c.posX, c.minPosX, c.maxPosX);
  Widen(c.posY, c.minPosY, c.maxPosY);
  c.recordCount += 1;
  // Whole positions round to themselves: only the 32-bit range is checked.
  c.endX = rt::CheckInt32(c.posX);
  c.endY = rt::CheckInt32(c.posY);
}

// QCD holds CND records, whose function records decode to positions that are
// no places of the needle; between QEP and QCD, which both keep absolute
// positions, a long move needs no pieces, and pieces would lead there.
bool BetweenPivotsWithQcd(const Conversion& c) {
  const bool pivots = (c.sourceCode == kQep || c.sourceCode == kQcd) && (c.destCode == kQep || c.destCode == kQcd);
  return pivots && (c.sourceCode == kQcd || c.destCode == kQcd);
}

}  // namespace

void RunPipeline(Conversion& c) {
  // CND records carry their own positions and kinds: they only count.
  if (c.sourceCode != kCnd && c.destCode != kCnd) {
    c.byte1 = c.byte2 = c.byte3 = 0;
    if (c.destCode == kPes) HalvePesMove(c);
    else if (!BetweenPivotsWithQcd(c)) SplitLongMove(c);
    // Most conversions turn nothing: one test for all the turns.
    if (c.rotateCode | c.flipCode | c.sourceRotated | c.sewRotated | c.hoopRotated) TransformMove(c);
    c.posX += c.deltaX;
    c.posY -= c.deltaY;
  }
  FollowPosition(c);
}

bool MakeCentringJump(Conversion& c) {
  TextHeaderExtents e = ReadTextHeaderExtents(c.source);
  c.source.Seek(kQepHeaderSize);
  const int px = e.plusX, mx = e.minusX, py = e.plusY, my = e.minusY;
  if (std::abs(mx - px) <= 1 && std::abs(py - my) <= 1) return false;
  c.recordType = kJump;
  c.deltaX = rt::CInt((mx - px) / 2.0);
  c.deltaY = rt::CInt(-(py - my) / 2.0);
  return true;
}

}  // namespace engine
