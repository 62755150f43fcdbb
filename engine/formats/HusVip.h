#pragma once
// HUS and VIP designs: a header, a colour table and three LzHuff-compressed
// sections (attributes, X moves, Y moves, one byte a record). VIP scrambles
// its RGB colour table with VipColourKey.
#include <string>

#include "FormatSteps.h"

namespace engine {

// Rebuilds the 400-byte VipColourKey from its stored text (at engine object
// creation and before every HUS or VIP source is read).
void LoadVipColourKey();
const std::string& VipColourKey();

// s(i) = p(i) XOR k(i) XOR s(i - 1), s(0) = 0, the key index wrapping after
// 400 bytes; Unscramble is the inverse.
std::string ScrambleVipColours(const std::string& plain);
std::string UnscrambleVipColours(const std::string& scrambled);

namespace formats {
const FormatSteps& HusSteps();
const FormatSteps& VipSteps();
}  // namespace formats

}  // namespace engine
