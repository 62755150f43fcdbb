#pragma once
// "Design Properties": the selected design with its figures, notes and colour
// table, and the thread and add-on chosen for it from the cost tables with
// the rate and the sewing amount they give. Each choice is stored in the
// design's information file as it is made.
#include <QDialog>
#include <string>

#include "DesignInformationFrame.h"
#include "PrintContext.h"

class CHoopthumbCtrl;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace forms {
class ComboBox;
class FlexGrid;
}  // namespace forms

namespace hoopview {

class frmDesignProperties : public QDialog {
 public:
  frmDesignProperties(QWidget* owner, const std::string& designPath, Unit unit);
  ~frmDesignProperties() override;

  void Load();
  // What "Print" hands to Printer Options; by default the design alone.
  void SetPrintContext(const PrintContext& context) { printContext_ = context; }

  CHoopthumbCtrl* VorlaEmbThumbnail1 = nullptr;
  QLineEdit* Text1[kFigureBoxes + 2] = {};  // the figures, then 9 rate and 10 amount
  forms::ComboBox* ComboThreads = nullptr;
  forms::ComboBox* ComboAddons = nullptr;
  forms::FlexGrid* MSFlexGrid1 = nullptr;
  QPlainTextEdit* TextDesignNotes = nullptr;
  QPushButton* Command1 = nullptr;  // "Close"
  QPushButton* Command2 = nullptr;  // "Print"

  void SetupFormSizeAndControls();
  void ComboThreads_Click();
  void ComboAddons_Click();
  void CalcRate();
  void Command2_Click();

 private:
  void BuildControls();
  // Stores the choice of `combo` under `key` and `codeKey`, then the rate.
  void StoreChoice(forms::ComboBox& combo, const char* key, const char* codeKey);
  void SelectStored(forms::ComboBox& combo, const char* key);
  void ShowError(int number, const std::string& description);
  std::string designPath_;
  Unit unit_;
  PrintContext printContext_;
};

}  // namespace hoopview
