#pragma once
// The design members of clsTrackset: ConvertDesign and the five transforms.
// They return the engine's 16-bit result code and never raise.
#include <cstdint>
#include <string>

namespace engine {

enum class Transform { RotateCW90, RotateCCW90, FlipHorizontally, FlipVertically, Centre };

int16_t ConvertDesign(const std::string& sourceDesign, const std::string& destinationDesign);
int16_t TransformDesign(Transform transform, const std::string& sourceDesign, const std::string& destinationDesign);

}  // namespace engine
