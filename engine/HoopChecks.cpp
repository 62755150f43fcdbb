/*
 * Matches a design's header size, in 0.1 mm, against fixed hoop limits and records the outcome in
 * the conversion. For PES, ChoosePesHoop has to run first, because CheckPesHoop turns the hoopCode
 * and hoopRotated it left into the module's hoop text. The SEW and JEF checks stand alone: one may
 * ask for a turned design, the other picks a code from a table.
 */
#include "HoopChecks.h"

#include <array>
#include <string>

#include "FormatSteps.h"
#include "ModuleState.h"

namespace engine {

namespace {

struct HoopLimit {
  int16_t widthBelow, heightBelow, code;
};

// Tried in order; the last row the design is strictly inside wins.
constexpr std::array<HoopLimit, 6> kJefHoops = {{
    {2300, 3000, 29},
    {2300, 2300, 28},
    {1400, 2000, 2},
    {1260, 1100, 3},
    {1100, 1100, 0},
    {500, 500, 1},
}};
constexpr int16_t kJefLargestHoop = 29;
constexpr int16_t kJefMaxWidth = 2300, kJefMaxHeight = 3000;

constexpr int16_t kPesHoop100 = 4, kPesHoop130x180 = 5, kPesHoop160x260 = 6;
constexpr int16_t kSewMaxSide = 1250, kSewHoopSide = 900;

std::string SizeText(const Conversion& c) {
  return "H: " + std::to_string(c.headerHeight) + ", W: " + std::to_string(c.headerWidth);
}

bool ExtentsWithin(const Conversion& c, int16_t limitX, int16_t limitY) {
  return c.plusX <= limitX && c.minusX <= limitX && c.plusY <= limitY && c.minusY <= limitY;
}

std::string PesHoopText(int16_t code, bool rotated) {
  if (code == kPesHoop100) return "100mm x 100mm";
  if (code == kPesHoop130x180) return rotated ? "130mm x 180mm" : "180mm x 130mm";
  return rotated ? "160mm x 260mm" : "260mm x 160mm";
}

}  // namespace

void ChoosePesHoop(Conversion& c) {
  const int16_t w = c.headerWidth, h = c.headerHeight;
  c.hoopCode = kPesHoop160x260;
  c.hoopRotated = w > 1600;
  // The extents count as well as the size, since a design may lie off centre: 1200 by 1200 with
  // plusX 700 fails the 650 limit here and takes the turned hoop 5 instead, if its Y extents stay
  // within 650.
  if (w <= 1300 && h <= 1800 && ExtentsWithin(c, 650, 900)) {
    c.hoopCode = kPesHoop130x180;
    c.hoopRotated = false;
  } else if (w <= 1800 && h <= 1300 && ExtentsWithin(c, 900, 650)) {
    c.hoopCode = kPesHoop130x180;
    c.hoopRotated = true;
  }
  // Whatever passes here has also passed the first test above, so hoopRotated is already false.
  if (w <= 1000 && h <= 1000 && ExtentsWithin(c, 500, 500)) c.hoopCode = kPesHoop100;
}

void CheckPesHoop(Conversion& c) {
  const int16_t w = c.headerWidth, h = c.headerHeight;
  if ((w > 2000 || h > 3000) && (w > 3000 || h > 2000))
    RefuseConversion(c, kHoopRefused, "PES Design to big for hoops: " + SizeText(c));
  std::string& hoopSize = c.module->hoopSize;
  hoopSize = PesHoopText(c.hoopCode, c.hoopRotated);
  // A 1700 by 1700 design gets hoop 6 turned, and its height over 1600 makes the text 200x300;
  // hoopCode stays 6.
  if (c.hoopCode == kPesHoop160x260 &&
      ((c.hoopRotated && (w > 2600 || h > 1600)) || (!c.hoopRotated && (w > 1600 || h > 2600))))
    hoopSize = "200x300";
}

void CheckSewHoop(Conversion& c) {
  const int16_t w = c.headerWidth, h = c.headerHeight;
  if (h > kSewMaxSide || w > kSewMaxSide)
    RefuseConversion(c, kHoopRefused, "SEW Design to big to rotate for hoops: " + SizeText(c));
  if (h > kSewHoopSide && w > kSewHoopSide)
    RefuseConversion(c, kHoopRefused, "SEW Design to big for hoops: " + SizeText(c));
  if (h > kSewHoopSide) c.sewRotated = true;
}

void CheckJefHoop(Conversion& c) {
  const int16_t w = c.headerWidth, h = c.headerHeight;
  if (w > kJefMaxWidth || h > kJefMaxHeight) {
    c.result = kJefTooBig;
    ReplaceDiagnostics(c, "Design to big for hoops");
  }
  // Stays for a design that no row holds, such as one exactly 2300 wide, which passes the size
  // test but is not strictly below any widthBelow.
  c.hoopCode = kJefLargestHoop;
  for (const HoopLimit& hoop : kJefHoops)
    if (w < hoop.widthBelow && h < hoop.heightBelow) c.hoopCode = hoop.code;
}

}  // namespace engine
