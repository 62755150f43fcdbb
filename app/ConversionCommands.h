#pragma once
// What the conversion and transform commands show and ask, without widgets:
// the Save As set-up for a design, and the reports of the engine's results.
#include <cstdint>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "clsTrackset.h"

namespace hoopview {

// The Save As dialog of "Save Design As" for the design `name` in
// `currentFolder`, where it opens. Its answer carries the extension of the
// chosen type when the typed name has none of the offered ones.
forms::SaveAsRequest DesignSaveAsRequest(const std::string& name, const std::string& currentFolder);
// The Save As dialog of the machine-disc read.
// The design names of a machine disc's listing text (the engine's Files):
// each entry's name field, in listing order.
std::vector<std::string> MachineDiscNames(const std::string& files);
forms::SaveAsRequest DiscReadSaveAsRequest(const std::string& name, const std::string& storedSaveAsFolder);
// The folder of a chosen target, ending in "/", as the Save As folder is stored.
std::string SaveAsFolderOf(const std::string& target);

// What a command shows for an engine result: the status line and, for the
// graver outcomes, a box (empty text = no box).
struct ResultReport {
  std::string status;
  std::string boxText;
  int boxStyle = 0;
  std::string boxTitle;
  bool copyDesignInfo = false;  // the design was written: its information file goes with it
};

// Which of the engine's two steps failed: reading the design into its pivot,
// or writing the destination from it.
enum class FailedStep { Reading, Writing };
// The step named by the last error the engine call trapped.
FailedStep FailedStepOf(const engine::ConversionError& lastError);

// "name" is the converted design's file name, `target` the chosen path.
ResultReport ConversionReport(int32_t result, const std::string& name, const std::string& target,
                              FailedStep step = FailedStep::Reading);
// "name" is the transformed design's file name.
ResultReport TransformReport(int32_t result, const std::string& name = "", FailedStep step = FailedStep::Reading);

// The five transforms of the "&Tools" menu: each rewrites the design in place
// through one engine member.
enum class Transform { RotateCW90, RotateCCW90, MirrorHorizontally, MirrorVertically, Centre };
struct TransformCommand {
  Transform transform;
  const char* control;  // the menu entry's name
  const char* status;   // shown while it runs
  int16_t (engine::_clsTrackset::*member)();
};
const TransformCommand& TransformOf(Transform transform);

}  // namespace hoopview
