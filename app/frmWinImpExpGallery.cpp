// The gallery view of the main window: as many icons of one adjustable size as
// fit into the gallery frame, scrolled by a 1-based scroll bar, with the icon
// size slider in the bottom frame. Designs are drawn by thumbnail controls; a
// few file kinds are shown as pictures instead.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>

#include "CellWidgets.h"
#include "Controls.h"
#include "DesignInfo.h"
#include "Dialogs.h"
#include "FileSystem.h"
#include "Hooks.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "Twips.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"
#include "modImpExp.h"

namespace hoopview {
namespace {

// Turns an icon size into a page of cells and fills that page from the entries of File1.
// LoadGalleryView and the slider both go through InitialiseForm, which computes gallery_, rebuilds
// the cells, sets the scroll range and calls ShowFiles; a scroll leads straight to ShowFiles. Cell
// j shows entry VScroll3->Value() - 1 + j, and the mouse handlers and GalleryCellOfSelectedDesign
// rely on the same sum. Drawing a page lets events run, so galleryGeneration_ tells it whether its
// cells have been rebuilt meanwhile.
constexpr int16_t kGalleryBorderSize = 5;
constexpr int kGalleryTipDelay = 800;
constexpr int kSliderSmallChange = 100;
constexpr int kSliderLargeChange = 200;
constexpr int kScrollBarGap = 50;

// Made hidden, because a new cell has no place or content until SetupImageBoxes and
// ShowGalleryFile provide them.
QLabel* CellLabel(QWidget* parent) {
  auto* label = forms::PlainLabel("", parent);
  label->setFrameShape(QFrame::Box);
  label->hide();
  return label;
}

// False when the file is no picture Qt can read: one damaged picture must not
// stop the page, so its cell says "No Icon Available" like a design without one.
bool ShowPicture(QLabel* picture, const std::string& path) {
  QPixmap pixmap;
  if (!pixmap.load(QString::fromStdString(path))) return false;
  picture->setPixmap(pixmap);
  picture->show();
  return true;
}

void ShowNoIcon(QLabel* label, const std::string& name) {
  label->setText(QString::fromStdString(kNoIconText + name));
  label->show();
}

}  // namespace

void frmWinImpExp::BuildGallery() {
  VScroll3 = new forms::ScrollBar(centralWidget());
  VScroll3->hide();
  VScroll3->onChange = [this] { ShowFiles(); };

  lbIconSize = forms::PlainLabel("", frFiles);
  PlaceTwips(lbIconSize, 11200, 820, 3000, 240);
  lbIconSize->hide();
  Slider1 = new QSlider(Qt::Horizontal, frFiles);
  // The range is set before the signals are connected, so a value that setRange moves into the
  // range does not start a rebuild.
  Slider1->setRange(kMinIconSize, kMaxIconSize);
  Slider1->setSingleStep(kSliderSmallChange);
  Slider1->setPageStep(kSliderLargeChange);
  Slider1->setTracking(false);  // the size changes when the thumb is let go
  PlaceTwips(Slider1, 11200, 1060, 3000, 330);
  Slider1->hide();
  connect(Slider1, &QSlider::sliderMoved, this, [this] { Slider1_Scroll(); });
  connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_Change(); });
  // Cell 0 exists from here on: RemoveGalleryCells spares it and SetupImageBoxes starts with it.
  AddGalleryCell();
}

// The scroll bar is no child of the frame, so it gets its own place to the right of it: a frame at
// 1000 with a width of 8000 puts the bar at 8000 + 1000 + 50 = 9050 twips.
void frmWinImpExp::PlaceGallery(int frameLeft, int frameTop, int frameWidth, int frameHeight) {
  PlaceTwips(frmDesigns, frameLeft, frameTop, frameWidth, frameHeight);
  PlaceTwips(VScroll3, frameLeft + frameWidth + kScrollBarGap, frameTop, 255, frameHeight - 100);
}

// The scroll bar, slider and size label lie outside frmDesigns, so hiding the frame alone would
// leave them on screen.
void frmWinImpExp::HideGallery() {
  frmDesigns->hide();
  VScroll3->hide();
  Slider1->hide();
  lbIconSize->hide();
}

void frmWinImpExp::LoadGalleryView() {
  frThumbnails->hide();
  frmDesigns->show();
  lbIconSize->show();
  Slider1->show();
  LayOut();
  // Must be current before InitialiseForm, which takes the scroll range from it.
  totalFiles_ = File1.ListCount();
  std::string stored = GetOwnSetting("WinImportExport", "TNSize");
  // The stored text may hold any number; it is clamped as a double because converting one that
  // does not fit into an int is undefined.
  int size = stored.empty() ? kDefaultIconSize : static_cast<int>(std::clamp(rt::Val(stored), 0.0, 1e6));
  InitialiseForm(size, 1);
  frmDesigns->setTitle(QString::fromStdString("Designs :" + std::to_string(File1.ListCount())));
  VScroll3->show();
}

// Rebuilds the gallery for one icon size and shows the page at the 1-based ScrollPosition. The
// geometry comes from the present size of frmDesigns, so the frame must be laid out before the
// call.
void frmWinImpExp::InitialiseForm(int intThumbnailSizePX, long ScrollPosition) {
  try {
    gallery_ = GalleryGeometryFor(intThumbnailSizePX, forms::PixelsToTwips(frmDesigns->width()),
                                 forms::PixelsToTwips(frmDesigns->height()), kCaptionHeightTwips);
    // gallery_ is assigned before the slider moves: setValue can call Slider1_Change, which
    // returns at once when the value equals gallery_.iconSize. In the other order it would start a
    // second rebuild from inside this one.
    Slider1->setValue(gallery_.iconSize);
    lbIconSize->setText(QString::fromStdString("Icon Size: " + std::to_string(Slider1->value())));
    SetupImageBoxes();
    GalleryScroll scroll = GalleryScrollFor(totalFiles_, gallery_.Cells(), gallery_.columns);
    // Not a single cell fits: the scroll bar refuses a large change of 0.
    if (scroll.largeChange < 1) rt::Raise(rt::kInvalidPropertyValue);
    VScroll3->SetLargeChange(static_cast<int>(scroll.largeChange));
    VScroll3->SetSmallChange(static_cast<int>(scroll.smallChange));
    VScroll3->SetMax(static_cast<int>(scroll.max));
    VScroll3->SetMin(static_cast<int>(scroll.min));
    VScroll3->SetValue(static_cast<int>(ScrollPosition));
    // Draws the page explicitly, since a scroll value that stays the same is no change to react
    // to.
    ShowFiles();
  } catch (const rt::RuntimeError&) {
    forms::MsgBox("Window not big enough to show thumbnails.\r\n\r\nDecrease folder window size or reduce icon size",
                  forms::vbInformation, "Gallery");
  }
}

// Appends one hidden, unplaced cell. The picture, the text label and the thumbnail later share one
// rectangle, and ShowGalleryFile decides which of them is seen.
void frmWinImpExp::AddGalleryCell() {
  GalleryCell cell;
  cell.designlabel = CellLabel(frmDesigns);
  cell.designlabel->setAlignment(Qt::AlignCenter);
  cell.designlabel->setWordWrap(true);
  cell.lbDesInfoNew = new forms::ElidedLabel(frmDesigns);
  cell.lbDesInfoNew->setFont(CellCaptionFont());
  cell.lbDesInfoNew->setAlignment(Qt::AlignCenter);
  cell.lbDesInfoNew->hide();
  cell.VorlaEmbThumbnail1 = MakeThumbnailCell(frmDesigns);
  cell.VorlaEmbThumbnail1->Widget()->hide();
  cell.imgIcon = CellLabel(frmDesigns);
  // The picture is stretched to the whole cell, whatever its own proportions.
  cell.imgIcon->setScaledContents(true);
  galleryCells_.push_back(std::move(cell));
  // Wired after the push_back, because WireGalleryCell finds the cell by its index.
  WireGalleryCell(static_cast<int>(galleryCells_.size()) - 1);
}

// Shrinks the gallery to cell 0. The labels are plain pointers and must be deleted by hand before
// pop_back ends the cell that holds them.
void frmWinImpExp::RemoveGalleryCells() {
  while (galleryCells_.size() > 1) {
    GalleryCell& cell = galleryCells_.back();
    delete cell.imgIcon;
    delete cell.designlabel;
    delete cell.lbDesInfoNew;
    galleryCells_.pop_back();  // the thumbnail goes with its owner
  }
  HideGalleryCell(0);
}

// Replaces the cells by gallery_.rows times gallery_.columns new ones, numbered row by row: with 4
// columns, row 1, column 2 is cell 6. That order makes cell j match the j-th entry of the page.
void frmWinImpExp::SetupImageBoxes() {
  // Counted up before a cell is deleted, so that a ShowGalleryPage waiting in DoEvents stops
  // instead of using cells that are gone.
  ++galleryGeneration_;
  RemoveGalleryCells();
  try {
    const int h = gallery_.iconSize, w = gallery_.cellWidth;
    int left = kGalleryGap, top = kGalleryFirstTop;
    long j = 0;
    for (long row = 0; row < gallery_.rows; ++row) {
      for (long column = 0; column < gallery_.columns; ++column, ++j) {
        if (j > 0) AddGalleryCell();
        // The reference is taken after AddGalleryCell, whose push_back may move the vector's
        // elements.
        GalleryCell& cell = galleryCells_[static_cast<size_t>(j)];
        PlaceTwips(cell.designlabel, left, top, w, h);
        PlaceTwips(cell.lbDesInfoNew, left, top + h + kGalleryCaptionGap, w, kCaptionHeightTwips);
        ThumbnailCell& thumb = *cell.VorlaEmbThumbnail1;
        PlaceTwips(thumb.Widget(), left, top, w, h);
        thumb.SetBorderStyle(1);
        thumb.SetBorderSize(kGalleryBorderSize);
        thumb.SetDrawMode(1);
        PlaceTwips(cell.imgIcon, left, top, w, h);
        left += w + kGalleryGap;
      }
      left = kGalleryGap;
      top += GalleryRowPitch(gallery_, kCaptionHeightTwips);
    }
    StatusBar1->SetPanelText(1, "");
  } catch (const rt::RuntimeError& e) {
    StatusBar1->SetPanelText(1, "Err: " + std::to_string(e.number()) + ", Desc: " + e.description());
  }
}

void frmWinImpExp::ShowFiles() { ShowGalleryPage(currentFolder_); }

void frmWinImpExp::ShowGalleryPage(const std::string& folder) {
  const long generation = galleryGeneration_;
  // The scroll bar counts from 1 and the file list from 0: at value 13 the page starts with entry
  // 12.
  const long first = VScroll3->Value() - 1;
  // Normally both counts agree; the smaller one holds when no cell fits or SetupImageBoxes stopped
  // early.
  const long cells = std::min<long>(gallery_.Cells(), static_cast<long>(galleryCells_.size()));
  rt::NoCaseResolver names;  // the page's information files, with one reading of the folder
  long lastDrawn = -1;
  try {
    for (long j = 0; j < cells; ++j) {
      rt::DoEvents();
      // A rebuild that ran meanwhile has filled its own cells.
      if (generation != galleryGeneration_) return;
      long entry = first + j;
      // The list is asked again for its length because events run by DoEvents may have changed it
      // since totalFiles_ was taken. Cells past the end are emptied so that they do not keep the
      // previous page's design.
      if (entry < 0 || entry >= totalFiles_ || entry >= File1.ListCount()) {
        HideGalleryCell(static_cast<int>(j));
        continue;
      }
      ShowGalleryFile(static_cast<int>(j), folder, entry, names);
      // isVisibleTo ignores whether the frame itself is on screen, so this still recognises a
      // design cell while the window is hidden.
      QWidget* thumb = galleryCells_[static_cast<size_t>(j)].VorlaEmbThumbnail1->Widget();
      if (thumb->isVisibleTo(frmDesigns)) lastDrawn = entry;  // a design, drawn or not
    }
  } catch (const rt::RuntimeError& e) {
    StatusBar1->SetPanelText(1, "Err: " + std::to_string(e.number()) + "Desc: " + e.description());
  }
  // The last design drawn, stored once a page as the grid does.
  if (lastDrawn >= 0) SaveOwnSetting("ImportExport", "lastfile", PathInFolder(folder, File1.List(lastDrawn)));
}

// The hidden caption marks the cell as empty for DesignShownIn, and the cleared flag says that it
// has no figures.
void frmWinImpExp::HideGalleryCell(int j) {
  GalleryCell& cell = galleryCells_[static_cast<size_t>(j)];
  cell.VorlaEmbThumbnail1->Widget()->hide();
  cell.imgIcon->hide();
  cell.designlabel->hide();
  cell.lbDesInfoNew->hide();
  cell.drawn = false;
}

// Fills one cell. The cell may still show another kind of file from the page before, so each case
// settles the visibility of thumbnail, picture and text label.
void frmWinImpExp::ShowGalleryFile(int j, const std::string& folder, long entry, rt::NoCaseResolver& names) {
  GalleryCell& cell = galleryCells_[static_cast<size_t>(j)];
  const std::string name = File1.List(entry);
  const std::string path = PathInFolder(folder, name);
  QWidget* thumb = cell.VorlaEmbThumbnail1->Widget();
  // Stays false for pictures and files without an icon; DrawGalleryDesign alone can set it, so
  // DisplayDesignInfo reads no figures for the others.
  cell.drawn = false;
  switch (GalleryShowsFor(name)) {
    case GalleryShows::NoIcon:
      thumb->hide();
      cell.imgIcon->hide();
      ShowNoIcon(cell.designlabel, name);
      break;
    case GalleryShows::CompanionPicture: {
      thumb->hide();
      std::string picture = names.Resolve(CompanionPicturePath(path));
      // An empty path stands for a missing companion picture and leads to the text label.
      ShowPictureOrNoIcon(cell, rt::FileExists(picture) ? picture : std::string(), name);
      break;
    }
    case GalleryShows::Picture:
      thumb->hide();
      ShowPictureOrNoIcon(cell, path, name);
      break;
    case GalleryShows::Design: DrawGalleryDesign(j, path, names); break;
  }
  cell.lbDesInfoNew->setText(QString::fromStdString(name));
  cell.lbDesInfoNew->setToolTip(LiteralToolTip(name));
  // Shown for each kind of file, since DesignShownIn takes a visible caption as the sign of an
  // occupied cell.
  cell.lbDesInfoNew->show();
}

void frmWinImpExp::ShowPictureOrNoIcon(GalleryCell& cell, const std::string& picture, const std::string& name) {
  if (!picture.empty() && ShowPicture(cell.imgIcon, picture)) {
    cell.designlabel->hide();
    return;
  }
  cell.imgIcon->hide();
  ShowNoIcon(cell.designlabel, name);
}

void frmWinImpExp::DrawGalleryDesign(int j, const std::string& path, rt::NoCaseResolver& names) {
  GalleryCell& cell = galleryCells_[static_cast<size_t>(j)];
  ThumbnailCell& thumb = *cell.VorlaEmbThumbnail1;
  thumb.SetBackColor(thumbBackColour_);
  thumb.Widget()->show();
  cell.imgIcon->hide();
  cell.designlabel->hide();
  // The result is not examined: a design that cannot be read shows an empty icon.
  cell.drawn = thumb.ShowDesign(path) == 0;
  // The figures are read from the control, so this has to follow ShowDesign.
  std::string tip = CellTipText(path, FiguresOfControl(thumb), CurrentUnit(), ReadDesignNotes(path, &names));
  // Slot j + 1 is also the one the grid uses for its cell j; attaching the tip here takes the slot
  // over from that view.
  AttachCellTip(static_cast<size_t>(j) + 1, thumb.Widget(), tip, kGalleryTipDelay);
}

// Reads sliderPosition because value() keeps the old size until the thumb is released.
void frmWinImpExp::Slider1_Scroll() {
  lbIconSize->setText(QString::fromStdString("Icon Size " + std::to_string(Slider1->sliderPosition())));
}

// Rebuilds the page from the first design, then stores the new size for LoadGalleryView.
void frmWinImpExp::Slider1_Change() {
  int value = Slider1->value();
  if (value == gallery_.iconSize) return;
  // Drawing runs events, so the slider is disabled to keep the user from starting another rebuild
  // within this one.
  Slider1->setEnabled(false);
  InitialiseForm(value, 1);
  SaveOwnSetting("WinImportExport", "TNSize", std::to_string(value));
  Slider1->setEnabled(true);
}

// The reverse of the page's numbering, or -1 when nothing is selected or the design lies on
// another page. With the scroll bar at 13, list index 15 gives cell 15 - 12 = 3.
int frmWinImpExp::GalleryCellOfSelectedDesign() const {
  long cell = File1.ListIndex() - (VScroll3->Value() - 1);
  if (File1.ListIndex() < 0 || cell < 0 || cell >= gallery_.Cells() || cell >= static_cast<long>(galleryCells_.size()))
    return -1;
  return static_cast<int>(cell);
}

// The handlers keep the index rather than a reference to the cell, which would dangle once
// galleryCells_ grows and moves its elements.
void frmWinImpExp::WireGalleryCell(int j) {
  ThumbnailCell& thumb = *galleryCells_[static_cast<size_t>(j)].VorlaEmbThumbnail1;
  thumb.onMouseDown = [this, j](int button, int, int, int) { GalleryMouseDown(j, button); };
  thumb.onClick = [this, j] { GalleryClick(j); };
  thumb.onDblClick = [this, j] {
    clickedCell_ = j;
    ConversionCommand();
  };
}

// Selects the design under the mouse and shows its information. The list index is set before
// DisplayDesignInfo, which reads the notes of the selected design.
void frmWinImpExp::GalleryMouseDown(int j, int button) {
  long entry = VScroll3->Value() - 1 + j;
  if (entry < 0 || entry >= File1.ListCount()) return;
  const std::string name = File1.List(entry);
  DisableFrames();
  // Compared before the text box takes the new name; afterwards the two would be equal and the
  // colour layers would not follow the selection.
  bool changed = name != txtFileName->text().toStdString();
  txtFileName->setText(QString::fromStdString(name));
  File1.SetListIndex(entry);
  DisplayDesignInfo(j, 1);
  ClearSelected();
  Toolbar1->SetButtonEnabled(kTbNewFolder, false);
  folderClicked_ = false;
  ShowFirstLayerRow();
  if (colourLayersShown_ && changed) ShowDesignLayers(true);
  EnableFrames();
  if (button == kRightButton) ShowContextMenu(name);
  else SetContextMenu(name);
}

// Repeats the selection, records the cell in clickedCell_ and hands the keyboard focus to the
// scroll bar. The information panel is left to GalleryMouseDown.
void frmWinImpExp::GalleryClick(int j) {
  long entry = VScroll3->Value() - 1 + j;
  if (entry < 0 || entry >= File1.ListCount()) return;
  txtFileName->setText(QString::fromStdString(File1.List(entry)));
  File1.SetListIndex(entry);
  Toolbar1->SetButtonEnabled(kTbNewFolder, false);
  folderClicked_ = false;
  ShowFirstLayerRow();
  clickedCell_ = j;
  VScroll3->setFocus();
}

}  // namespace hoopview
