#pragma once
// VipColourKey: the 400 bytes that scramble the colour table of VIP designs.
// The engine and the thumbnail control must use the same table, so it lives
// beside the thread tables they share. Constant data, safe from any thread.
#include <cstddef>

namespace threads {

inline constexpr size_t kVipColourKeyLength = 400;

// The key as the engine stores it: 800 hexadecimal digits, two a byte in
// table order.
extern const char kVipColourKeyText[];

}  // namespace threads
