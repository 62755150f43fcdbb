#pragma once
// The design members of clsTrackset: ConvertDesign and the five transforms,
// and the two conversion steps they take (also used by the disc members).
// Each returns the engine's 16-bit result code; they trap their own errors and
// raise only when called while another engine operation is running.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class Transform { RotateCW90, RotateCCW90, FlipHorizontally, FlipVertically, Centre };

int16_t ConvertDesign(const std::string& sourceDesign, const std::string& destinationDesign);
int16_t TransformDesign(Transform transform, const std::string& sourceDesign, const std::string& destinationDesign);

// First step: the source design into a QEP file (a QEP source is copied).
int16_t ImportDesignFile(const std::string& source, const std::string& destination);
// Second step: a QEP file into the destination design, which is replaced only
// when the conversion has succeeded. rotateCode 0/1/2, flipCode 0/1/2.
int16_t ExportDesignFile(const std::string& source, const std::string& destination, int32_t rotateCode,
                         int32_t flipCode, bool centreFlag);

// Test seam: the moments of putting a converted design and its sidecars in
// place, where a test stops the process to see that the pair survives.
enum class PairMoment { BeforeDesignRename, BetweenRenames };
void SetPairMomentHook(std::function<void(PairMoment)> hook);

// The temporary files of the two steps, in WorkFolder.
std::string TempQepPath();
std::string TempTmpPath();

}  // namespace engine
