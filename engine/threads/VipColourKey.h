#pragma once
// The key with which VIP designs scramble their colour table: byte i of the
// table (from 1) is combined with key byte ((i - 1) mod 400) + 1. The engine
// and the thumbnail control read it from here, so the two always agree.
// Constant data, safe to read from any thread.
#include <cstddef>
#include <cstdint>
#include <span>

namespace threads {

inline constexpr size_t kVipColourKeySize = 400;

extern const std::span<const uint8_t, kVipColourKeySize> VipColourKey;

}  // namespace threads
