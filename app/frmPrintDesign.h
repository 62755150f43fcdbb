#pragma once
// "Print Preview - Design Property Sheet": one page about the selected design
// (header line, a large thumbnail, its figures, thread, add-on, rate and
// amount, notes and colours). The window is the preview; "Print" lays the page
// out again and prints each element at the same place, in twips.
#include <QDialog>
#include <string>
#include <vector>

#include "DesignSheetLayout.h"
#include "PrintContext.h"

class CHoopthumbCtrl;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace forms {
class FlexGrid;
}

namespace hoopview {

class frmPrintDesign : public QDialog {
 public:
  frmPrintDesign(QWidget* owner, const PrintContext& context);

  // Lays the page out; prints it unless `printPreview` is true. A failure is
  // shown and stops the run, and nothing of it is printed.
  void SetupFormSizeAndControls(bool printPreview);
  // Prints one control: its caption and/or text at its place, with a box.
  void PrintIt(bool boHasCaption, QWidget* myControl, bool boPrintPreview, bool boRelative, QWidget* objContainer,
               bool boDrawBox, bool HasText);

  QWidget* Page = nullptr;
  QLabel* lbHeader0 = nullptr;
  CHoopthumbCtrl* VorlaEmbThumbnail1 = nullptr;
  QGroupBox* frDesignInfo = nullptr;
  QLineEdit* Text1[13] = {};
  QLabel* Label1[13] = {};
  QLabel* LabelDesignNotesLabel = nullptr;
  QTableWidget* MSFlexGrid2 = nullptr;
  QGroupBox* frColours = nullptr;
  std::vector<QLabel*> picColours;
  std::vector<QLabel*> lbColourNumber;
  QGroupBox* FrameColourDescriptions = nullptr;
  forms::FlexGrid* MSFlexGrid1 = nullptr;
  QPushButton* cmdprint = nullptr;
  QPushButton* Commandrefresh = nullptr;
  QPushButton* CommandClose = nullptr;

  std::string DesignPath() const;

 private:
  void Run(bool printPreview);
  void PlaceElements(const SheetLayout& layout);
  void PrintFrames(bool printPreview);
  void ShowThumbnail(bool printPreview);
  void FillFigures();
  void FillRateAndAmount();
  void LayOutSwatches(bool printPreview);
  void PaintWidget(QWidget* widget, QWidget* frame, bool printPreview);
  void DestroySwatches();
  QRect PrintedArea() const;

  PrintContext context_;
  QScrollArea* scroll_ = nullptr;
};

}  // namespace hoopview
