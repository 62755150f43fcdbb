#pragma once
// The main window: folder tree, design grid, format filter, toolbar, menus and
// status bar. The shell (loading, layout, toolbar, menus, closing) is in
// frmWinImpExp.cpp, the grid in frmWinImpExpGrid.cpp, the format filter in
// frmWinImpExpFormats.cpp, the folder and file commands in
// frmWinImpExpFiles.cpp, the conversion and transform commands in
// frmWinImpExpConvert.cpp, the design data windows in
// frmWinImpExpDesignData.cpp, the gallery in frmWinImpExpGallery.cpp and the
// colour layers panel in frmWinImpExpLayers.cpp.
// The handlers of the toolbar, the menus and the clicks read the shown folder
// and the selected design; the parts they call take them as parameters.
#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dialogs.h"
#include "FileList.h"
#include "GalleryLayout.h"
#include "GridLayout.h"
#include "PrintContext.h"
#include "ThumbnailCell.h"
#include "cToolTip.h"

class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;

namespace forms {
class ComboBox;
class FolderView;
class ScrollBar;
class StatusBar;
class Toolbar;
}  // namespace forms

namespace rt {
class NoCaseResolver;
}

namespace hoopview {

class frmDesignPopOut;

// Toolbar buttons by index.
enum ToolbarButton : int {
  kTbProcess = 1,
  kTbDelete = 2,
  kTbNewFolder = 3,
  kTbRefresh = 4,
  kTbGrid1 = 6,
  kTbGrid16 = 9,
  kTbColourLayers = 11,
  kTbClose = 13,
  kTbHelp = 15,
  kTbAbout = 17,
  kTbPrintCatalogue = 19,
  kTbPropertySheet = 21,
  kTbUnit = 23,
  kTbPopOut = 24,
  kTbViewStyle = 25,
  kTbExit = 27,
};

enum class Transform;
struct TransformCommand;

class frmWinImpExp : public QMainWindow {
 public:
  frmWinImpExp();
  ~frmWinImpExp() override;

  // The loading sequence. A failure before the grid is laid out raises to the
  // start-up sequence; later failures are handled here.
  void Load();

  // What the window shows, as the commands and tests read it.
  const std::string& CurrentFolder() const { return currentFolder_; }  // the folder the grid shows
  uint32_t ThumbBackColour() const { return thumbBackColour_; }
  bool ColourLayersShown() const { return colourLayersShown_; }
  bool RestoringSettings() const { return restoringSettings_; }  // the loading sequence is restoring the last session
  int ViewStyle() const { return viewStyle_; }      // 0 the grid, 1 the gallery; set by the view switch
  int ClickedCell() const { return clickedCell_; }  // the cell of the last click or double click

  // Controls the commands and tests reach.
  forms::Toolbar* Toolbar1 = nullptr;
  forms::StatusBar* StatusBar1 = nullptr;
  forms::ComboBox* cbFileTypes = nullptr;
  forms::FolderView* FolderView1 = nullptr;
  forms::ScrollBar* VScroll1 = nullptr;
  QLineEdit* txtFileName = nullptr;
  QLabel* lbDesignInfo[5] = {};
  QGroupBox* frThumbnails = nullptr;
  QGroupBox* frLocation = nullptr;
  QGroupBox* frFiles = nullptr;
  QGroupBox* frColourLayers = nullptr;
  QGroupBox* frmDesigns = nullptr;
  QWidget* Picture3 = nullptr;  // the splitter bar
  QMenu* mnuFile = nullptr;
  QAction* mnuConvrtAllDesigns = nullptr;
  QAction* mnuSaveAs = nullptr;
  QAction* mnuDelete = nullptr;
  QAction* mnuRename = nullptr;
  QAction* mnuPrintCatalogue = nullptr;
  QAction* mnuPrintDesignSheet = nullptr;
  QAction* mnuDesignProperties = nullptr;
  QAction* mnuExit = nullptr;
  forms::FileList File1;
  QTimer Timer1;

  struct Cell {
    std::unique_ptr<ThumbnailCell> VorlaTN;
    QLabel* lbDesInfo = nullptr;
    QLabel* PicBlank = nullptr;
    QFrame* Shape1 = nullptr;
    bool drawn = false;  // the last ShowDesign drew a design
  };
  const std::vector<Cell>& Cells() const { return cells_; }
  const cToolTip* CellToolTip(int slot) const;

  // Grid (frmWinImpExpGrid.cpp).
  void PlaceDesignControls(bool loading, int n);
  void LoadDesigns(long& startValue);
  void LoadDesignsFrom(long startValue) { LoadDesigns(startValue); }
  int WhichButton() const;
  long ShowSelected(long vScrollValue, int numberOfThumbnails) const;
  void ClearSelected();
  void ClearControls();
  // A design that is no longer shown is no longer selected: the file name,
  // the list's selection and the commands' captions that name it all go, so
  // no command acts on a file the user cannot see.
  void ForgetSelectedDesign();
  void DisplayDesignInfo(int index, int designStyle);
  void ChangeThumbnailBackColour();
  void SetContextMenu(const std::string& name);
  void ShowContextMenu(const std::string& name);
  void SelectCell(int index);
  int CellOfSelectedDesign() const;  // -1 when the selected design is not on the page
  void ChangeGridSize(int buttonIndex);
  Unit CurrentUnit() const;
  DesignFigures FiguresOf(int cell) const;
  static DesignFigures FiguresOfControl(const ThumbnailCell& control);

  // Gallery (frmWinImpExpGallery.cpp).
  struct GalleryCell {
    std::unique_ptr<ThumbnailCell> VorlaEmbThumbnail1;
    QLabel* imgIcon = nullptr;       // a picture in place of a drawing
    QLabel* designlabel = nullptr;   // "No Icon Available: " and the name
    QLabel* lbDesInfoNew = nullptr;  // the caption under the cell
    bool drawn = false;
  };
  const std::vector<GalleryCell>& GalleryCells() const { return galleryCells_; }
  forms::ScrollBar* VScroll3 = nullptr;  // 1-based: cell j shows entry value - 1 + j
  QSlider* Slider1 = nullptr;             // the icon size, 800 to 4000 twips
  QLabel* lbIconSize = nullptr;
  long TotalFiles() const { return totalFiles_; }              // the file list's entries when the gallery was entered
  const GalleryGeometry& Gallery() const { return gallery_; }  // the icons' size and arrangement
  void InitialiseForm(int intThumbnailSizePX, long ScrollPosition);
  void SetupImageBoxes();
  void ShowFiles();  // the page of the shown folder that VScroll3 is at
  void Slider1_Scroll();
  void Slider1_Change();
  void GalleryMouseDown(int j, int button);
  void GalleryClick(int j);

  // Colour layers and the pop-out view (frmWinImpExpLayers.cpp).
  struct LayerRow {
    std::unique_ptr<ThumbnailCell> VorlaLayers;  // draws the row's block alone
    QLabel* lbColour = nullptr;                  // the block's colour
    QLabel* lbNeedle = nullptr;                  // "1/1. 523st."
  };
  const std::vector<LayerRow>& LayerRows() const { return layerRows_; }
  forms::ScrollBar* VScroll2 = nullptr;
  QWidget* Picture1 = nullptr;  // holds the rows; moves to scroll
  QMenu* mnuColourLayes = nullptr;
  int LayerMenuIndex() const { return layerMenuIndex_; }  // the row last pressed
  // The colour chooser's custom colours: the design's block colours.
  const std::vector<forms::ColourValue>& CustomColours() const { return customColours_; }
  // Rebuilds the panel for the selected design; false keeps its scroll position.
  void ShowDesignLayers(bool ShowFromTop);
  void ShowRGBColour(int Index);
  void LayerMouseDown(int row, int button);
  void ClearLayerRows();
  void ShowFirstLayerRow();
  // A new pop-out window for the selected design; nullptr when none is selected.
  frmDesignPopOut* ShowDesignInPopOut();

  // Formats (frmWinImpExpFormats.cpp).
  void cbFileTypes_Click();
  void CheckStatus();
  // The selected entry's FormatListCode; -1 when no entry is selected, which
  // every command treats as a design format.
  int32_t SelectedFormatCode() const;
  void ApplySelectedFormatPattern();
  void ListMachineDisc();

  // Folders and files (frmWinImpExpFiles.cpp).
  void FolderSelected(const std::string& path);
  // The shown folder was removed or renamed from outside.
  void FolderVanished(const std::string& path);
  void SelectLastFolder();
  void mnuDelete_Click();
  void DeleteFileFolder();
  void mnuRename_Click();

  // Conversion and transform commands (frmWinImpExpConvert.cpp).
  // The handlers read the selected design; the parts below them take it.
  void Process();
  void RunTransform(Transform transform);
  void mnuConvrtAllDesigns_Click();

  // Design properties, notes and costs (frmWinImpExpDesignData.cpp), for the
  // design at `path`.
  void ShowDesignProperties(const std::string& path);
  void ShowDesignNotes(const std::string& path, bool fromMenu);
  void ShowCosts();

  // Shell (frmWinImpExp.cpp).
  void RefreshForm();
  void RefreshThumbnails();
  void DisableFrames();
  void EnableFrames();
  void Toolbar1_ButtonClick(int index);
  void ExitByMenu();
  // Printer Options with the print type chosen, then the print window.
  void Print(PrintType type);
  PrintContext CurrentPrintContext() const;
  // The resize handler: the layout, then the refresh 200 ms after the last call.
  void Resize();
  void LayOut();

  // How the process ends; tests replace it.
  std::function<void(int exitCode)> endProcess;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildToolbar();
  void BuildMenus();
  void BuildFrames();
  void BuildBottomFrame();
  void SetFileMenuCaptions(const std::string& name);
  void RunLoadingSteps();
  bool HandleLoadingError(int number, const std::string& description);
  void ToggleColourLayers();
  void SwitchUnit();
  void SwitchViewStyle();
  void LoadGridView(const std::string& folder, long& startValue);
  void LoadGalleryView();
  void HideGallery();
  void ShowGalleryPage(const std::string& folder);
  void BuildGallery();
  void AddGalleryCell();
  void WireGalleryCell(int j);
  void RemoveGalleryCells();
  void ShowGalleryFile(int j, const std::string& folder, long entry, rt::NoCaseResolver& names);
  void DrawGalleryDesign(int j, const std::string& path, rt::NoCaseResolver& names);
  // The picture when it can be read, else "No Icon Available" for `name`.
  void ShowPictureOrNoIcon(GalleryCell& cell, const std::string& picture, const std::string& name);
  void HideGalleryCell(int j);
  int GalleryCellOfSelectedDesign() const;
  void PlaceGallery(int frameLeft, int frameTop, int frameWidth, int frameHeight);
  void BuildColourLayersPanel();
  void PlaceColourLayersPanel(int panelHeight);
  void AddLayerRow();
  void FillLayerRow(int i, const std::string& path);
  void SetLayerBarColour(int i);
  // One row per colour block of the design at `path`; false when a newer
  // rebuild took over while pending messages ran.
  bool FillLayerRows(const std::string& path, bool ShowFromTop, long generation);
  // The palette entry of row `Index`'s block becomes `chosen` in the design's override file.
  void RecolourLayer(const std::string& path, int Index, forms::ColourValue chosen);
  const ThumbnailCell* DesignShownIn(int index, int designStyle, bool& drawn) const;
  void AttachCellTip(size_t slot, QWidget* tool, const std::string& tip, int delay);
  void DrawCell(int i, const std::string& folder, long entry, rt::NoCaseResolver& names);
  void HideCell(int i);
  void WireCell(int i);
  void RemoveExtraCells();
  void CellMouseDown(int i, int button, bool fromThumbnail);
  void ConversionCommand();
  // The file to the trash, then the folder redrawn.
  void RecycleDesign(const std::string& path);
  // The design `oldName` of `folder` renamed to `newName`, keeping its selection.
  void RenameDesign(const std::string& folder, const std::string& oldName, const std::string& newName);
  // Converts the design `name` of `folder` to the file the user picks.
  void ImportDOSFile(const std::string& folder, const std::string& name);
  // Reads design `entry` of the machine disc's listing in `format` to the file the user picks.
  void ImportFDRFMXZSKFile(long entry, const std::string& name, int32_t format);
  // Rewrites the design `name` of `folder` in place.
  void TransformDesign(const TransformCommand& command, const std::string& folder, const std::string& name);
  // The shown folder and the file name box: the design every command acts on.
  std::string SelectedDesignPath() const;
  // `then` gets the selected design's path; with none selected the user is told to pick one.
  void RequireDesignThen(bool withPropertiesText, const std::function<void(const std::string& path)>& then);
  void OpenLogFile();
  void ShowAbout();
  void OpenHelp();
  void CheckForUpdates();
  void SplitterPress(int x);
  void SplitterMove(int x);
  void SplitterRelease();
  int WindowWidthTwips() const;
  int WindowHeightTwips() const;

  std::string currentFolder_;
  int viewStyle_ = 0;
  int clickedCell_ = 0;
  uint32_t thumbBackColour_ = 0xFFFFFF;
  bool colourLayersShown_ = false;
  bool restoringSettings_ = false;
  bool folderClicked_ = false;
  QWidget* picContainer = nullptr;
  QWidget* Picture2 = nullptr;  // clips the colour layer rows
  QLabel* Label2 = nullptr;

  std::vector<Cell> cells_;
  std::vector<GalleryCell> galleryCells_;
  std::vector<LayerRow> layerRows_;
  long totalFiles_ = 0;
  GalleryGeometry gallery_;
  int layerMenuIndex_ = 0;
  std::vector<forms::ColourValue> customColours_ = std::vector<forms::ColourValue>(16, 0);
  // Rebuilds let pending messages run; one that a click starts meanwhile
  // replaces the controls, and the older one then stops.
  long galleryGeneration_ = 0;
  long layersGeneration_ = 0;
  std::vector<std::unique_ptr<cToolTip>> CellToolTips;
  QFont TipFont;
  bool tipFontMade_ = false;
  QPushButton* cmdEditNotes_ = nullptr;
  QLabel* hiddenProcessCaption_ = nullptr;
  int SplitterGrabX = 0;
  bool splitterDragging_ = false;
  bool closingStored_ = false;
  int currentGridSize_ = 3;
};

}  // namespace hoopview
