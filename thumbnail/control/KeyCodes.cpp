/*
 * Turns a Qt key number into a Windows one by three routes in turn: the number itself, an offset
 * from F1, then a table search.
 */
#include "KeyCodes.h"

#include <Qt>

namespace thumbctrl {
namespace {

struct KeyPair {
  // Values such as Key_Escape (0x01000000) do not fit in 16 bits.
  int qt;
  int16_t windows;
};

// Return and Enter both give 13, so the mapping cannot be reversed.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},      {Qt::Key_Pause, 19},
    {Qt::Key_CapsLock, 20}, {Qt::Key_Escape, 27},   {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},      {Qt::Key_Home, 36},     {Qt::Key_Left, 37},
    {Qt::Key_Up, 38},       {Qt::Key_Right, 39},    {Qt::Key_Down, 40},     {Qt::Key_Insert, 45},
    {Qt::Key_Delete, kKeyDelete},
};

}  // namespace

int16_t WindowsKeyCode(int qtKey) {
  // Letters and digits share their codes with their upper-case characters.
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<int16_t>(qtKey);
  // Both numberings run from F1 to F24 without gaps: F5 gives 112 + 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<int16_t>(112 + qtKey - Qt::Key_F1);
  for (const KeyPair& k : kKeys)
    if (k.qt == qtKey) return k.windows;
  return 0;
}

}  // namespace thumbctrl
