// The main window's format filter: choosing an entry sets the file list's
// pattern, stores the choice and redraws the designs.
#include "ComboBox.h"
#include "Dialogs.h"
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
  if (RestoringSettings) return;
  LoadDesignsFrom(0);
}

}  // namespace hoopview
