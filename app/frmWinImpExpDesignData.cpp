// The main window's commands for the selected design's properties and notes
// and for the cost tables: each window is modal and works on the design
// selected when it was opened.
#include <QLabel>
#include <QLineEdit>

#include "CostDatabase.h"
#include "DesignInfo.h"
#include "Dialogs.h"
#include "FormCosts.h"
#include "FormDesignNotes.h"
#include "frmDesignProperties.h"
#include "frmWinImpExp.h"
#include "modImpExp.h"

namespace hoopview {
namespace {

// The windows that need the cost database stay closed without it.
bool CostDatabaseUsable() {
  if (DatabaseIsOpen()) return true;
  forms::MsgBox(DatabaseProblem() + "\r\nThis window needs the cost database and cannot open.", forms::vbExclamation,
                "Vorla Consultancy - Warning");
  return false;
}

}  // namespace

void frmWinImpExp::ShowDesignProperties(const std::string& path) {
  if (!CostDatabaseUsable()) return;
  frmDesignProperties properties(this, path, CurrentUnit());
  properties.SetPrintContext(CurrentPrintContext());
  properties.Load();
  properties.exec();
}

void frmWinImpExp::ShowDesignNotes(const std::string& path, bool fromMenu) {
  {
    FormDesignNotes notes(this, path, CurrentUnit());
    notes.Load();
    notes.exec();
  }
  lbDesignInfo[4]->setText(QString::fromStdString(ShownDesignNotes(path, ", ")));
  if (fromMenu) RefreshForm();
}

void frmWinImpExp::ShowCosts() {
  if (!CostDatabaseUsable()) return;
  FormCosts costs(this);
  costs.Load();
  costs.exec();
}

}  // namespace hoopview
