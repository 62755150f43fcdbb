/*
 * The constructor only builds the controls; Load must be called to draw the design, fill the
 * figures and lists and look up the stored choices. Picking a thread or add-on goes through
 * StoreChoice, which writes its description and code under the design's path and has CalcRate redo
 * the rate and amount. Errors in loading or storing end in a message, and the dialog stays open.
 */
#include "frmDesignProperties.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ColourGrid.h"
#include "ComboBox.h"
#include "frmChoosePrinter.h"
#include "Controls.h"
#include "CostDatabase.h"
#include "DesignInfo.h"
#include "Dialogs.h"
#include "FileSystem.h"
#include "FlexGrid.h"
#include "HoopthumbCtrl.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "Twips.h"

namespace hoopview {
namespace {

// Indexes into Text1 just past the figure boxes; the array is declared with two extra places for
// them.
constexpr int kRateBox = 9;
constexpr int kAmountBox = 10;
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

frmDesignProperties::frmDesignProperties(QWidget* owner, const std::string& designPath, Unit unit)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      designPath_(designPath),
      unit_(unit),
      printContext_{rt::FolderOf(designPath), 1, rt::NameOf(designPath), unit} {
  setWindowTitle("Design Properties");
  setModal(true);
  BuildControls();
}

frmDesignProperties::~frmDesignProperties() = default;

void frmDesignProperties::BuildControls() {
  auto* layout = new QHBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog
  VorlaEmbThumbnail1 = new CHoopthumbCtrl(this);
  VorlaEmbThumbnail1->setFixedSize(forms::TwipsToPixels(6000), forms::TwipsToPixels(6000));
  layout->addWidget(VorlaEmbThumbnail1, 0, Qt::AlignTop);

  auto* middle = new QVBoxLayout;
  DesignInformationFrame info = BuildDesignInformationFrame(this);
  // This fills only the places of the figure boxes; rate and amount get theirs when their rows are
  // added below.
  std::copy(std::begin(info.boxes), std::end(info.boxes), Text1);
  // Rows are numbered from kFigureBoxes on, so the lists and the two amounts continue the grid of
  // the shared frame. The helper holds info by reference and is good only inside this method.
  auto addCombo = [&info](int row, const char* label) {
    info.layout->addWidget(forms::PlainLabel(label, info.frame), row, 0);
    auto* combo = new forms::ComboBox(info.frame, false);
    info.layout->addWidget(combo, row, 1);
    return combo;
  };
  ComboThreads = addCombo(kFigureBoxes, "Thread");
  ComboAddons = addCombo(kFigureBoxes + 1, "Add-On");
  Text1[kRateBox] = AddInformationRow(info, kFigureBoxes + 2, "Rate");
  Text1[kAmountBox] = AddInformationRow(info, kFigureBoxes + 3, "Amount");
  // The handlers lead to CalcRate, which uses both lists and both amount boxes, so they are
  // attached once all four exist.
  ComboThreads->onClick = [this] { ComboThreads_Click(); };
  ComboAddons->onClick = [this] { ComboAddons_Click(); };
  middle->addWidget(info.frame);
  auto* buttons = new QHBoxLayout;
  Command1 = new QPushButton("Close", this);
  Command2 = new QPushButton("Print", this);
  connect(Command1, &QPushButton::clicked, this, [this] { accept(); });
  connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
  buttons->addWidget(Command2);
  buttons->addWidget(Command1);
  middle->addLayout(buttons);
  middle->addStretch(1);
  layout->addLayout(middle);

  auto* right = new QVBoxLayout;
  auto* colours = new QGroupBox("Design Colour Information", this);
  auto* coloursLayout = new QVBoxLayout(colours);
  MSFlexGrid1 = new forms::FlexGrid(colours);
  MSFlexGrid1->setMinimumSize(forms::TwipsToPixels(6400), forms::TwipsToPixels(3600));
  coloursLayout->addWidget(MSFlexGrid1);
  right->addWidget(colours, 1);
  auto* notes = new QGroupBox("Design Notes", this);
  auto* notesLayout = new QVBoxLayout(notes);
  TextDesignNotes = new QPlainTextEdit(notes);
  TextDesignNotes->setReadOnly(true);
  TextDesignNotes->setFixedHeight(forms::TwipsToPixels(1600));
  notesLayout->addWidget(TextDesignNotes);
  right->addWidget(notes);
  layout->addLayout(right, 1);
}

void frmDesignProperties::ShowError(int number, const std::string& description) {
  forms::MsgBox("Error: " + std::to_string(number) + "\r\nDescription: " + description, forms::vbCritical, "Error");
}

void frmDesignProperties::Load() {
  move(1, 1);
  try {
    // The order matters: a stored choice can be found only once its list is filled, and the colour
    // grid is given the thumbnail with the design already loaded. The first error skips the steps
    // after it.
    SetupFormSizeAndControls();
    FillComboFromQuery(*ComboThreads, CostTable::Threads);
    FillComboFromQuery(*ComboAddons, CostTable::Addons);
    SelectStored(*ComboThreads, "thread");
    SelectStored(*ComboAddons, "addon");
    FillColourGrid(*MSFlexGrid1, *VorlaEmbThumbnail1, -1, designPath_);
  } catch (const rt::RuntimeError& e) {
    ShowError(e.number(), e.description());
  }
}

void frmDesignProperties::SetupFormSizeAndControls() {
  VorlaEmbThumbnail1->SetBackColor(kWhite);
  VorlaEmbThumbnail1->SetDrawMode(1);
  VorlaEmbThumbnail1->SetBorderSize(0);
  VorlaEmbThumbnail1->ShowDesign(designPath_);
  // The figures are taken from the control, so ShowDesign has to come first.
  ShowDesignFigures(Text1, *VorlaEmbThumbnail1, rt::NameOf(designPath_), unit_);
  TextDesignNotes->setPlainText(QString::fromStdString(ShownDesignNotes(designPath_, ", ")));
}

void frmDesignProperties::SelectStored(forms::ComboBox& combo, const char* key) {
  // A description no row bears any more leaves the list without a choice.
  std::string stored = ReadDesignInfo(key, designPath_);
  if (stored.empty()) return;
  for (long i = 0; i < combo.ListCount(); ++i) {
    // The match is exact, and the first of several equal descriptions wins; the stored code plays
    // no part here.
    if (combo.List(i) == stored) {
      combo.SetListIndex(i);
      return;
    }
  }
}

void frmDesignProperties::StoreChoice(forms::ComboBox& combo, const char* key, const char* codeKey) {
  // Without a selection there is nothing to store, and the rate and amount keep their text.
  if (combo.ListIndex() < 0) return;
  try {
    // The description is what SelectStored searches for later; the code is the item's data, the
    // same number CalcRate looks costs up with.
    WriteDesignInfo(key, rt::Trim(combo.List(combo.ListIndex())), designPath_);
    WriteDesignInfo(codeKey, std::to_string(combo.ItemData(combo.ListIndex())), designPath_);
  } catch (const rt::RuntimeError& e) {
    ShowError(e.number(), "The choice could not be stored for '" + rt::NameOf(designPath_) + "': " + e.description());
  }
  // This runs after a failed write too, so the amounts follow the list even when the choice was
  // not stored.
  CalcRate();
}

void frmDesignProperties::ComboThreads_Click() { StoreChoice(*ComboThreads, "thread", "threadcode"); }
void frmDesignProperties::ComboAddons_Click() { StoreChoice(*ComboAddons, "addon", "addoncode"); }

void frmDesignProperties::CalcRate() {
  double rate = 0;
  // A list without a selection adds nothing, so with neither chosen the rate is 0.
  if (ComboThreads->ListIndex() >= 0) rate = GetThreadCost(ComboThreads->ItemData(ComboThreads->ListIndex()));
  if (ComboAddons->ListIndex() >= 0) rate += GetAddonCost(ComboAddons->ItemData(ComboAddons->ListIndex()));
  // The rate is per thousand: a thread at 0.50 and an add-on at 0.25 give 0.75, and with 12000 in
  // box 1 the amount is 0.75 * 12000 / 1000 = 9.
  double amount = rate * rt::Val(Text1[1]->text().toStdString()) / 1000;
  Text1[kRateBox]->setText(QString::fromStdString(AmountText(rate)));
  Text1[kAmountBox]->setText(QString::fromStdString(AmountText(amount)));
}

// This dialog is the owner, so Printer Options opens over it, with the design sheet preselected.
void frmDesignProperties::Command2_Click() { ShowPrinterOptions(this, printContext_, PrintType::DesignSheet); }

}  // namespace hoopview
