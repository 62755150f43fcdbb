#pragma once
// The Windows virtual key codes the host's KeyUp handlers compare with.
#include <cstdint>

namespace thumbctrl {

constexpr int16_t kKeyDelete = 46;

// The code of a Qt key (Qt::Key), or 0 for a key without one.
int16_t WindowsKeyCode(int qtKey);

}  // namespace thumbctrl
