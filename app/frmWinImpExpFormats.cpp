// The main window's format filter: choosing an entry sets the file list's
// pattern, stores the choice and redraws the designs.
#include "ComboBox.h"
#include "ConversionCommands.h"
#include "Dialogs.h"
#include "EngineObject.h"
#include "RuntimeError.h"
#include "FormatList.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"
#include "modImpExp.h"

namespace hoopview {

int32_t frmWinImpExp::SelectedFormatCode() const {
  long index = cbFileTypes->ListIndex();
  return index < 0 ? -1 : cbFileTypes->ItemData(index);
}

void frmWinImpExp::ApplySelectedFormatPattern() {
  long index = cbFileTypes->ListIndex();
  if (index < 0 || SelectedFormatCode() == kCodeAllFormats) SetDesignFileFilter(File1);
  else File1.SetPattern(PatternOfEntry(cbFileTypes->List(index)));
  if (IsMachineDiscCode(SelectedFormatCode()) && !restoringSettings_) ListMachineDisc();
}

// A machine disc's designs are no files of the folder: the file list shows
// the engine's listing of the disc in drive A:, so that an entry's position is
// the design's number in that listing, which the disc read takes.
void frmWinImpExp::ListMachineDisc() {
  std::vector<std::string> names;
  int16_t result = 1;
  try {
    engine::_clsTrackset& engine = Engine();
    switch (SelectedFormatCode()) {
      case kCodeBarudanFmc: result = engine.DirectoryFMC(); break;
      case kCodeBarudanFdr3: result = engine.DirectoryFDR(); break;
      default: result = engine.DirectoryZSK(); break;
    }
    if (result == 0) names = MachineDiscNames(engine.Files());
  } catch (const rt::RuntimeError&) {
    result = 1;
  }
  File1.ShowNames(names);
  if (result == 2) ShowStatus(StatusBar1, "No designs on the disc");
  else if (result != 0) ShowStatus(StatusBar1, "Error: Disc not ready or faulty");
  else ShowStatus(StatusBar1, std::to_string(names.size()) + " designs on the disc");
}

void frmWinImpExp::CheckStatus() {
  // Folders have no drive letters here, so there is no drive to be not ready:
  // the check only shows the busy pointer for its moment, as it always did.
  forms::SetBusyPointer(true);
  forms::SetBusyPointer(false);
}

void frmWinImpExp::cbFileTypes_Click() {
  CheckStatus();
  ForgetSelectedDesign();
  ApplySelectedFormatPattern();
  SaveOwnSetting("ImportExport", "WhichFormat", std::to_string(cbFileTypes->ListIndex()));
  if (restoringSettings_) return;
  LoadDesignsFrom(0);
}

}  // namespace hoopview
