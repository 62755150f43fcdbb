// The design grid of the main window: its cells, their drawing, captions and
// tooltips, selection, the design information panel and the context menu.
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include "ComboBox.h"
#include "Controls.h"
#include "Dialogs.h"
#include "FileSystem.h"
#include "FormatList.h"
#include "DesignInfo.h"
#include "Icons.h"
#include "CellWidgets.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "Twips.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"
#include "modImpExp.h"

namespace hoopview {
namespace {

// Shows File1 as a page of n by n cells, where cell i holds entry VScroll1->Value() + i.
// PlaceDesignControls creates and positions the cells, LoadGridView clamps the scroll position and
// fills them through DrawCell, and the mouse handlers turn a cell back into a list entry with the
// same sum. The list index and txtFileName carry the selection; Shape1 merely marks it.
// LoadDesigns, DisplayDesignInfo, AttachCellTip and the context menu also serve the gallery, so
// changes to them affect both views.
constexpr int16_t kThumbBorderSize = 5;
constexpr int kTipMaxWidth = 400;
constexpr int kTipVisibleTime = 30000;
constexpr int kTipDelayTime = 1000;

// The qualified name is needed: inside this unnamed namespace a plain PlaceTwips finds this
// function first, which hides the one taking four numbers.
void PlaceTwips(QWidget* w, const TwipsRect& r) { hoopview::PlaceTwips(w, r.left, r.top, r.width, r.height); }

}  // namespace

// The grid size follows from the position of the pressed button: button 8 gives 8 - 5 = 3, a grid
// of 3 by 3. ChangeGridSize uses the same offset, so the two must change together. With no button
// down the size is 3.
int frmWinImpExp::WhichButton() const {
  for (int b = kTbGrid1; b <= kTbGrid16; ++b)
    if (Toolbar1->Value(b)) return b - 5;
  return 3;
}

// The entry a redrawn page should start from: the selected design, so that it stays in view, or
// else the present scroll position.
long frmWinImpExp::ShowSelected(long vScrollValue, int) const {
  return File1.ListIndex() >= 0 ? File1.ListIndex() : vScrollValue;
}

// Hides the markers alone; the list index and the file name keep the selection.
void frmWinImpExp::ClearSelected() {
  for (Cell& cell : cells_) cell.Shape1->hide();
}

void frmWinImpExp::ClearControls() {
  txtFileName->clear();
  ClearLayerRows();
  for (int i = 0; i < 4; ++i) lbDesignInfo[i]->clear();
}

Unit frmWinImpExp::CurrentUnit() const { return Toolbar1->Value(kTbUnit) ? Unit::Inches : Unit::Millimetres; }

DesignFigures frmWinImpExp::FiguresOf(int i) const { return FiguresOfControl(*cells_[static_cast<size_t>(i)].VorlaTN); }

// The values fill DesignFigures by position, so they must stay in the order of its fields. They
// describe whatever the control holds now, which makes them useful only after a successful
// ShowDesign.
DesignFigures frmWinImpExp::FiguresOfControl(const ThumbnailCell& t) {
  return {t.Stitches(), t.Colours(), t.DesignWidth(), t.DesignHeight(), t.MinX(), t.MaxX(), t.MinY(), t.MaxY()};
}

// With loading set, cells are added until there are n * n, for instance 16 for n = 4; without it
// the existing ones are just placed again. Surplus cells are not removed here, so ChangeGridSize
// calls RemoveExtraCells first.
void frmWinImpExp::PlaceDesignControls(bool loading, int n) {
  currentGridSize_ = n;
  CellSize size = GridCellSize(forms::PixelsToTwips(picContainer->width()), forms::PixelsToTwips(picContainer->height()), n);
  int cellCount = n * n;
  if (loading) {
    while (static_cast<int>(cells_.size()) < cellCount) {
      Cell cell;
      cell.Shape1 = new QFrame(picContainer);
      cell.Shape1->setAutoFillBackground(true);
      QPalette palette = cell.Shape1->palette();
      // The active highlight colour is set for all colour groups, so the marker keeps its look
      // when the window loses the focus.
      palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Highlight));
      cell.Shape1->setPalette(palette);
      cell.Shape1->hide();
      cell.VorlaTN = MakeThumbnailCell(picContainer);
      cell.lbDesInfo = new forms::ElidedLabel(picContainer);
      cell.lbDesInfo->setFont(CellCaptionFont());
      cell.lbDesInfo->setAlignment(Qt::AlignCenter);
      cell.lbDesInfo->setFrameShape(QFrame::Box);
      cell.PicBlank = new QLabel(picContainer);
      // A label takes no focus by itself, and without it the Delete key would not reach a blank
      // cell.
      cell.PicBlank->setFocusPolicy(Qt::ClickFocus);
      cells_.push_back(std::move(cell));
      // After the push_back, since WireCell looks the cell up by its index.
      WireCell(static_cast<int>(cells_.size()) - 1);
    }
  }
  for (int i = 0; i < cellCount && i < static_cast<int>(cells_.size()); ++i) {
    Cell& cell = cells_[static_cast<size_t>(i)];
    CellPlacement p = PlaceCell(i, n, size);
    QWidget* thumb = cell.VorlaTN->Widget();
    PlaceTwips(thumb, p.thumbnail);
    cell.VorlaTN->SetBackColor(thumbBackColour_);
    cell.VorlaTN->SetDrawMode(1);
    PlaceTwips(cell.lbDesInfo, p.caption);
    PlaceTwips(cell.PicBlank, p.thumbnail);
    // Drawn to the label's size in pixels, so the label must have been placed first.
    cell.PicBlank->setPixmap(BlankDesignPicture(cell.PicBlank->width(), cell.PicBlank->height()));
    if (loading) cell.PicBlank->hide();
    PlaceTwips(cell.Shape1, p.selection);
    // Keeps the marker behind the thumbnail and caption, which it would otherwise cover.
    cell.Shape1->lower();
  }
}

// Reduces the grid to cell 0. The three plain pointers are deleted by hand, while the cell they
// belong to still exists.
void frmWinImpExp::RemoveExtraCells() {
  while (cells_.size() > 1) {
    Cell& cell = cells_.back();
    delete cell.lbDesInfo;
    delete cell.PicBlank;
    delete cell.Shape1;
    cells_.pop_back();  // the thumbnail goes with its owner
  }
}

// Connects thumbnail, caption and blank picture of one cell. The handlers keep the index i,
// because cells_ may move its elements as it grows.
void frmWinImpExp::WireCell(int i) {
  Cell& cell = cells_[static_cast<size_t>(i)];
  ThumbnailCell& thumb = *cell.VorlaTN;
  thumb.onMouseDown = [this, i](int button, int, int, int) { CellMouseDown(i, button, true); };
  thumb.onClick = [this, i] {
    SelectCell(i);
    ShowFirstLayerRow();
    clickedCell_ = i;
    VScroll1->setFocus();
  };
  thumb.onDblClick = [this, i] {
    clickedCell_ = i;
    ConversionCommand();
  };
  thumb.onKeyUp = [this](int key, int) {
    // Delete acts on the list's selected entry, not on cell i, so the selection has to be right
    // before the key arrives.
    if (key == kDeleteKey) DeleteFileFolder();
  };
  WireLabelEvents(
      cell.lbDesInfo, [this, i](int button) { CellMouseDown(i, button, false); },
      [this, i] {
        SelectCell(i);
        ShowFirstLayerRow();
        if (colourLayersShown_) ShowDesignLayers(true);
      },
      [this] { ConversionCommand(); });
  WireLabelEvents(
      cell.PicBlank, [this, i](int button) { CellMouseDown(i, button, false); }, [this, i] { SelectCell(i); },
      [this] { ConversionCommand(); },
      [this](int key) {
        if (key == kDeleteKey) DeleteFileFolder();
      });
}

// In the grid startValue comes back as the clamped position; the gallery leaves it untouched and
// starts from its first design.
void frmWinImpExp::LoadDesigns(long& startValue) {
  if (viewStyle_ != 0) {
    LoadGalleryView();
    return;
  }
  LoadGridView(currentFolder_, startValue);
}

// Fills the grid from startValue, clamped to what the list and the grid size allow, and returns
// the position used through the same reference.
void frmWinImpExp::LoadGridView(const std::string& folder, long& startValue) {
  frThumbnails->show();
  HideGallery();
  if (!tipFontMade_) {
    TipFont = QFont("Sans Serif", 8);
    tipFontMade_ = true;
  }

  long count = File1.ListCount();
  int n = WhichButton();
  GridScroll scroll = ClampGridScroll(count, n, startValue);
  VScroll1->SetMin(0);
  VScroll1->SetMax(scroll.max);
  VScroll1->SetLargeChange(scroll.largeChange);
  VScroll1->SetSmallChange(scroll.smallChange);
  VScroll1->SetValue(scroll.value);
  startValue = scroll.value;
  long top = scroll.value;
  frThumbnails->setTitle(QString::fromStdString("Designs :" + std::to_string(count)));

  // One tooltip slot per cell, whatever the grid size.
  if (CellToolTips.size() < cells_.size() + 1) CellToolTips.resize(cells_.size() + 1);
  // The toolbar may name a larger grid than there are cells, so the smaller count applies.
  int cellCount = std::min<int>(n * n, static_cast<int>(cells_.size()));
  long lastDrawn = -1;
  rt::NoCaseResolver names;  // the page's information files, with one reading of the folder
  // Runs over all cells, not just the filled ones, to empty the rest: with 20 designs, a top of 18
  // and 9 cells, cells 0 and 1 show entries 18 and 19 and the other seven are hidden.
  for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
    if (i < cellCount && top + i < count) {
      DrawCell(i, folder, top + i, names);
      lastDrawn = top + i;
    } else {
      HideCell(i);
    }
  }
  // The last design drawn, stored once a page: the store is rewritten whole on
  // every write, and only the last of the page's values would remain anyway.
  if (lastDrawn >= 0) SaveOwnSetting("ImportExport", "lastfile", PathInFolder(folder, File1.List(lastDrawn)));
  // Lets the new page be painted, but holds back clicks and keys so that no other command starts
  // in the middle of this one.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A hidden caption tells DesignShownIn that the cell is empty, so it must be hidden together with
// the rest.
void frmWinImpExp::HideCell(int i) {
  Cell& cell = cells_[static_cast<size_t>(i)];
  cell.VorlaTN->Widget()->hide();
  cell.lbDesInfo->hide();
  cell.PicBlank->hide();
  cell.Shape1->hide();
  cell.drawn = false;
}

// Shows one list entry in cell i. The caption appears in either case; the thumbnail gives way to
// PicBlank when the design cannot be drawn.
void frmWinImpExp::DrawCell(int i, const std::string& folder, long entry, rt::NoCaseResolver& names) {
  Cell& cell = cells_[static_cast<size_t>(i)];
  const std::string name = File1.List(entry);
  const std::string path = PathInFolder(folder, name);
  cell.Shape1->setVisible(File1.Selected(entry));
  cell.lbDesInfo->show();
  QWidget* thumb = cell.VorlaTN->Widget();
  thumb->show();
  cell.VorlaTN->SetBorderSize(kThumbBorderSize);
  cell.VorlaTN->SetBackColor(thumbBackColour_);

  // ShowDesign returns 0 on success. The figures, caption and tooltip below depend on its outcome
  // and must come after it.
  cell.drawn = cell.VorlaTN->ShowDesign(path) == 0;
  thumb->setVisible(cell.drawn);
  cell.PicBlank->setVisible(!cell.drawn);
  DesignFigures figures = FiguresOf(i);
  std::string caption = CellCaption(name, cell.drawn, figures);
  cell.lbDesInfo->setText(QString::fromStdString(caption));
  cell.lbDesInfo->setToolTip(LiteralToolTip(caption));

  std::string tip = CellTipText(path, figures, CurrentUnit(), ReadDesignNotes(path, &names));
  AttachCellTip(static_cast<size_t>(i) + 1, thumb, tip, kTipDelayTime);
}

// Binds one tooltip slot to a widget. Both views pass the cell number plus 1, so a slot is reused
// for each new page and when the view changes.
void frmWinImpExp::AttachCellTip(size_t slotIndex, QWidget* tool, const std::string& tip, int delay) {
  // The table grows with the cells: a gallery of small icons has hundreds.
  if (CellToolTips.size() <= slotIndex) CellToolTips.resize(slotIndex + 1);
  if (!tipFontMade_) {
    TipFont = QFont("Sans Serif", 8);
    tipFontMade_ = true;
  }
  auto& slot = CellToolTips[slotIndex];
  if (!slot) slot = std::make_unique<cToolTip>();
  // The old tip goes before a new one is created, which frees the slot from the widget and text it
  // served last.
  slot->Destroy();
  slot->Create(this);
  slot->SetMaxWidth(kTipMaxWidth);
  slot->SetVisibleTime(kTipVisibleTime);
  slot->SetDelayTime(delay);
  slot->AddControl(tool, tip, false);
  slot->SetFont(&TipFont);
}

// Makes the design in cell i the selected one in the text box, the list and the marker. The index
// must belong to an existing cell; a cell past the end of the list is ignored.
void frmWinImpExp::SelectCell(int i) {
  long top = VScroll1->Value();
  long entry = top + i;
  if (entry >= File1.ListCount()) return;
  txtFileName->setText(QString::fromStdString(File1.List(entry)));
  if (File1.ListCount() > 0) File1.SetListIndex(entry);
  ClearSelected();
  cells_[static_cast<size_t>(i)].Shape1->show();
  Toolbar1->SetButtonEnabled(kTbNewFolder, false);
  folderClicked_ = false;
}

// A press on the caption or blank picture selects and shows the figures; one on the thumbnail also
// updates the layer rows and the menu captions, with the frames disabled meanwhile.
void frmWinImpExp::CellMouseDown(int i, int button, bool fromThumbnail) {
  long entry = VScroll1->Value() + i;
  if (entry >= File1.ListCount()) return;
  std::string name = File1.List(entry);
  if (!fromThumbnail) {
    SelectCell(i);
    DisplayDesignInfo(i, 0);
    if (button == kRightButton) ShowContextMenu(name);
    return;
  }
  DisableFrames();
  // Has to precede SelectCell, which writes the new name into the text box and would make the
  // comparison false each time.
  bool changed = name != txtFileName->text().toStdString();
  SelectCell(i);
  DisplayDesignInfo(i, 0);
  ShowFirstLayerRow();
  if (colourLayersShown_ && changed) ShowDesignLayers(true);
  if (button == kRightButton) {
    // The frames are enabled before the menu opens, so they are usable while it is up.
    EnableFrames();
    ShowContextMenu(name);
    return;
  }
  SetContextMenu(name);
  EnableFrames();
}

// The cell showing the selected design in the current view, or -1 when it is not on the page. In a
// 3 by 3 grid starting at entry 9, list index 14 is cell 5, while 18 would be cell 9 and gives -1.
int frmWinImpExp::CellOfSelectedDesign() const {
  if (viewStyle_ != 0) return GalleryCellOfSelectedDesign();
  long cell = File1.ListIndex() - VScroll1->Value();
  if (File1.ListIndex() < 0 || cell < 0 || cell >= WhichButton() * WhichButton() || cell >= static_cast<long>(cells_.size()))
    return -1;
  return static_cast<int>(cell);
}

// Finds the control in the given view, 0 for the grid and 1 for the gallery, or null for an empty
// cell or an index out of range. A result with drawn false is an occupied cell without figures.
// The cell keeps ownership, so the pointer must not outlive a rebuild of the cells.
const ThumbnailCell* frmWinImpExp::DesignShownIn(int index, int designStyle, bool& drawn) const {
  drawn = false;
  if (index < 0) return nullptr;
  if (designStyle == 0 && index < static_cast<int>(cells_.size())) {
    const Cell& cell = cells_[static_cast<size_t>(index)];
    drawn = cell.drawn;
    // isHidden asks about the caption itself, so a hidden window does not make its cells look
    // empty.
    return cell.lbDesInfo->isHidden() ? nullptr : cell.VorlaTN.get();
  }
  if (designStyle == 1 && index < static_cast<int>(galleryCells_.size())) {
    const GalleryCell& cell = galleryCells_[static_cast<size_t>(index)];
    drawn = cell.drawn;
    return cell.lbDesInfoNew->isHidden() ? nullptr : cell.VorlaEmbThumbnail1.get();
  }
  return nullptr;
}

// Fills the information panel from the cell's control in the current unit. An index of -1, as
// CellOfSelectedDesign may return, clears the figures.
void frmWinImpExp::DisplayDesignInfo(int index, int designStyle) {
  if (designStyle != 0 && designStyle != 1) return;
  // A cell that shows no design has no figures to read; figures left from
  // before would be in the wrong unit now.
  bool drawn = false;
  const ThumbnailCell* source = DesignShownIn(index, designStyle, drawn);
  if (!source) {
    for (int i = 0; i < 4; ++i) lbDesignInfo[i]->clear();
    return;
  }
  // A design that could not be drawn has no figures: the control's are not its own.
  if (drawn) {
    DesignFigures f = FiguresOfControl(*source);
    Unit unit = CurrentUnit();
    lbDesignInfo[0]->setText(QString::number(f.stitches));
    lbDesignInfo[1]->setText(QString::number(f.colours));
    lbDesignInfo[2]->setText(QString::fromStdString(InfoWidthText(f.width, unit)));
    lbDesignInfo[3]->setText(QString::fromStdString(InfoHeightText(f.height, unit)));
  } else {
    for (int i = 0; i < 4; ++i) lbDesignInfo[i]->clear();
  }
  // The notes come from the selected design and not from index, so callers select the cell first.
  std::string notes = ReadDesignNotes(SelectedDesignPath());
  lbDesignInfo[4]->setText(QString::fromStdString(NotesForDisplay(notes)));
}

// Rebuilds the cells for the pressed button: button 9 gives a grid of 4 by 4. LoadGridView asks
// the toolbar for the size again, so the button must already be down.
void frmWinImpExp::ChangeGridSize(int buttonIndex) {
  int n = buttonIndex - 5;
  RemoveExtraCells();
  SaveOwnSetting("WinImportExport", "FormTN", std::to_string(n));
  PlaceDesignControls(true, n);
  // A variable is needed here because LoadDesigns writes the clamped position back into it.
  long top = ShowSelected(VScroll1->Value(), n);
  LoadDesigns(top);
}

void frmWinImpExp::ChangeThumbnailBackColour() {
  try {
    std::vector<forms::ColourValue> custom(16, 0);
    // Offers the present colour as the first of the 16 custom colours.
    custom[0] = thumbBackColour_;
    std::optional<forms::ColourValue> chosen = forms::ChooseColour(this, thumbBackColour_, custom);
    if (!chosen) {
      forms::SetBusyPointer(false);
      return;
    }
    // Set before RefreshThumbnails, because cells take their background from this member when
    // drawn.
    thumbBackColour_ = *chosen;
    SaveOwnSetting("WinImportExport", "TNBackGroundColour", std::to_string(thumbBackColour_));
    RefreshThumbnails();
  } catch (const rt::RuntimeError&) {
    // A failure here leaves the old colour; nothing worth a box.
  }
}

// The captions carry the file name, so this must run whenever the selected design changes.
// LiteralCaption is there because Qt menus read an ampersand in a text as a shortcut mark.
void frmWinImpExp::SetContextMenu(const std::string& name) {
  mnuSaveAs->setText(forms::LiteralCaption("Save " + name + " as..."));
  mnuDelete->setText(forms::LiteralCaption("Delete File " + name));
  mnuRename->setText(forms::LiteralCaption("Rename File " + name));
  mnuSaveAs->setVisible(true);
  mnuDesignProperties->setVisible(true);
  SetFileMenuCaptions(name);
}

void frmWinImpExp::ShowContextMenu(const std::string& name) {
  SetContextMenu(name);
  // popup returns at once, so callers carry on while the menu is still open.
  mnuFile->popup(QCursor::pos());
}

}  // namespace hoopview
