#pragma once
// "Design Sewing Cost Maintenance": the thread and add-on cost tables in two
// grids that edit, add and delete rows, and the currency text.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace forms {
class StatusBar;
}

namespace hoopview {

class CostGridView;
class CostTableModel;

class FormCosts : public QDialog {
 public:
  explicit FormCosts(QWidget* owner = nullptr);
  ~FormCosts() override;

  void Load();

  CostTableModel* AdodcThreads = nullptr;
  CostTableModel* AdodcAddOns = nullptr;
  CostGridView* DataGridThreads = nullptr;
  CostGridView* DataGridAddOns = nullptr;
  QLineEdit* TextCurrency = nullptr;
  QPushButton* CommandSave = nullptr;
  QPushButton* CommandClose = nullptr;
  forms::StatusBar* StatusBar1 = nullptr;

  void CommandSave_Click();

 private:
  void BuildControls();
};

}  // namespace hoopview
