/*
 * Builds a modal dialog with two table models, a grid on each and a box for the currency text. The
 * constructor makes and connects the widgets; Load then refreshes both models and fills the
 * currency box, so it belongs before the dialog is shown. The Save button deals with the currency
 * alone and touches neither model.
 */
#include "FormCosts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Controls.h"
#include "CostDatabase.h"
#include "CostGrid.h"
#include "Twips.h"
#include "modGeneral.h"

namespace hoopview {
namespace {

QGroupBox* GridFrame(const char* caption, CostGridView* grid, QWidget* parent) {
  auto* frame = new QGroupBox(caption, parent);
  auto* layout = new QVBoxLayout(frame);
  // The grid was created with the dialog as its parent; from here the frame is its parent and
  // deletes it.
  grid->setParent(frame);
  layout->addWidget(grid);
  return frame;
}

}  // namespace

FormCosts::FormCosts(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle("Design Sewing Cost Maintenance");
  setModal(true);
  BuildControls();
}

FormCosts::~FormCosts() = default;

void FormCosts::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  AdodcThreads = new CostTableModel(CostTable::Threads, this);
  AdodcAddOns = new CostTableModel(CostTable::Addons, this);
  DataGridThreads = new CostGridView(AdodcThreads, this);
  DataGridAddOns = new CostGridView(AdodcAddOns, this);
  auto* grids = new QHBoxLayout;
  grids->addWidget(GridFrame("Threads", DataGridThreads, this));
  grids->addWidget(GridFrame("Add-Ons", DataGridAddOns, this));
  layout->addLayout(grids, 1);

  auto* currency = new QGroupBox("System Currency Setting", this);
  auto* currencyLayout = new QHBoxLayout(currency);
  TextCurrency = new QLineEdit(currency);
  TextCurrency->setMaximumWidth(120);
  currencyLayout->addWidget(TextCurrency);
  currencyLayout->addStretch(1);
  CommandSave = new QPushButton("Save", currency);
  CommandClose = new QPushButton("Exit", currency);
  // Push buttons in a QDialog are auto-default, so without this Enter pressed in the currency box
  // could click one of them.
  CommandSave->setAutoDefault(false);
  CommandClose->setAutoDefault(false);
  currencyLayout->addWidget(CommandSave);
  currencyLayout->addWidget(CommandClose);
  layout->addWidget(currency);
  StatusBar1 = new forms::StatusBar(this, 1);
  layout->addWidget(StatusBar1);

  // Both grids report to the same panel, so a new message replaces the last one, whichever grid
  // sent it.
  for (CostGridView* grid : {DataGridThreads, DataGridAddOns})
    grid->onStatus = [this](const std::string& text) { StatusBar1->SetPanelText(1, text); };
  connect(CommandSave, &QPushButton::clicked, this, [this] { CommandSave_Click(); });
  // Closes without storing: currency text typed since the last Save is not taken over.
  connect(CommandClose, &QPushButton::clicked, this, [this] { accept(); });
  setFixedSize(forms::TwipsToPixels(12600), forms::TwipsToPixels(6300));
}

void FormCosts::Load() {
  CentreForm(this);
  AdodcThreads->Refresh();
  AdodcAddOns->Refresh();
  TextCurrency->setText(QString::fromStdString(GetCurrency()));
}

void FormCosts::CommandSave_Click() {
  // The program takes the new text first: it stays in use even when storing it fails.
  CurrencyText() = TextCurrency->text().toStdString();
  SaveCurrency(CurrencyText());
}

}  // namespace hoopview
