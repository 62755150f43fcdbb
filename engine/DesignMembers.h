#pragma once
// The design members of clsTrackset: ConvertDesign and the five transforms,
// and the two conversion steps they take (also used by the disc members).
// Each returns the engine's 16-bit result code; they trap their own errors and
// raise only when called while another engine operation is running.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct ModuleState;

enum class Transform { RotateCW90, RotateCCW90, FlipHorizontally, FlipVertically, Centre };

// `engine` is the state of the engine object whose member runs.
int16_t ConvertDesign(ModuleState& engine, const std::string& sourceDesign, const std::string& destinationDesign);
int16_t TransformDesign(ModuleState& engine, Transform transform, const std::string& sourceDesign,
                        const std::string& destinationDesign);

// First step: the source design into a QEP file (a QEP source is copied).
// The source's sidecars colour it.
int16_t ImportDesignFile(ModuleState& engine, const std::string& source, const std::string& destination);

// The second step's own arguments besides its two files.
struct ExportOptions {
  int32_t rotateCode = 0;  // 0 none, 1 clockwise 90, 2 counter-clockwise 90
  int32_t flipCode = 0;    // 0 none, 1 mirror X, 2 mirror Y
  bool centreFlag = false;
  std::string coloursOf;   // the design whose sidecars colour the source (the first step's source)
  std::string designName;  // the design the header fields name; empty: the destination
};
// Second step: a QEP file into the destination design, which is replaced only
// when the conversion has succeeded.
int16_t ExportDesignFile(ModuleState& engine, const std::string& source, const std::string& destination,
                         const ExportOptions& options);

// Test seam: the moments of putting a converted design and its sidecars in
// place, where a test stops the process to see that the pair survives.
enum class PairMoment { BeforeDesignRename, BetweenRenames };
void SetPairMomentHook(std::function<void(PairMoment)> hook);

// The temporary files of the two steps, in the engine's WorkFolder.
std::string TempQepPath(const ModuleState& engine);
std::string TempTmpPath(const ModuleState& engine);

}  // namespace engine
