#pragma once
// "Print Preview - Vorla Design Catalogue": every design of the folder as a
// grid of small thumbnails with its name, figures and size, two header lines
// and a page number on every page. The window previews the first page;
// "Print" lays out and prints them all on the chosen printer.
#include <QDialog>
#include <string>
#include <vector>

#include "CatalogueLayout.h"
#include "FileList.h"
#include "PrintContext.h"

class CHoopthumbCtrl;
class QLabel;
class QPushButton;
class QScrollArea;

namespace hoopview {

// The catalogue's own file pattern: 26 patterns, QCD not among them.
extern const char* const kCataloguePattern;

class frmPrintCatalogue : public QDialog {
 public:
  frmPrintCatalogue(QWidget* owner, const PrintContext& context);
  ~frmPrintCatalogue() override;

  const std::string& FolderToCatalogue() const { return folderToCatalogue_; }
  void SetFolderToCatalogue(const std::string& folder) { folderToCatalogue_ = folder; }

  // Lays out the first page; when `printPreview` is false, lays out and
  // prints every page. A failure is shown and stops the run.
  void SetupFormSizeAndControls(bool printPreview);
  void SetupHeaders(bool printPreview);

  forms::FileList File1;
  QWidget* Page = nullptr;  // the page as the window shows it
  QPushButton* cmdprint = nullptr;
  QPushButton* Command1 = nullptr;
  QPushButton* CommandClose = nullptr;
  QLabel* lbHeader[2] = {};
  QLabel* lbPage = nullptr;
  std::vector<CHoopthumbCtrl*> DesignTN;
  std::vector<QLabel*> lbDesignName;
  std::vector<QLabel*> lbDesignInfo;
  std::vector<QLabel*> lbSizes;

  const CatalogueGeometry& Geometry() const { return geometry_; }
  long PageNumber() const { return pageNumber_; }

 protected:
  void reject() override;  // no closing while a run is under way

 private:
  void Layout(bool printPreview);
  void LayOutCell(int i, long n, int x, int y, bool printPreview);
  QLabel* CellLabel(int i, std::vector<QLabel*>& array, int top, int x, const std::string& caption,
                    bool printPreview);
  void ClearCells();
  void SetRunning(bool running);

  PrintContext context_;
  std::string folderToCatalogue_;
  CatalogueGeometry geometry_;
  QScrollArea* scroll_ = nullptr;
  long pageNumber_ = 1;
  bool running_ = false;
};

}  // namespace hoopview
