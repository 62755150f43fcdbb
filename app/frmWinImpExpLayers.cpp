// The colour layers panel of the main window: the selected design split into
// its colour blocks, one row per block (colour bar, caption, a thumbnail that
// draws the block alone). Pressing a row recolours the block's palette entry
// in the design's ColourOverrideFile. Also the opening of pop-out windows.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "CellWidgets.h"
#include "ColourOverrideWriter.h"
#include "Controls.h"
#include "Dialogs.h"
#include "Hooks.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "Twips.h"
#include "frmDesignPopOut.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"
#include "modImpExp.h"

namespace hoopview {
namespace {

constexpr int16_t kLayerBorderSize = 5;
// Twips, like the constants below; PlaceTwips and TwipsToPixels turn them into pixels where they
// are used.
constexpr int kPicture1Left = 20;
constexpr int kPicture1Top = 20;
constexpr int kPicture2Width = 1590;
constexpr int kPanelInnerLeft = 150;
constexpr int kPanelInnerTop = 240;
constexpr int kPanelScrollLeft = 1850;
constexpr int kPanelScrollWidth = 255;

// The background fill must be switched on, or the palette colour that SetBackColour sets would not
// be painted by a plain QLabel. The label stays hidden until its row has been filled and placed.
QLabel* LayerLabel(QWidget* parent) {
  auto* label = forms::PlainLabel("", parent);
  QFont font("Verdana");
  font.setPointSizeF(6.75);
  label->setFont(font);
  label->setAutoFillBackground(true);
  label->hide();
  return label;
}

// Red sits in the low byte and blue in the third: 0x0000FF gives pure red, 0xFF0000 pure blue.
void SetBackColour(QLabel* label, forms::ColourValue colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  label->setPalette(palette);
}

// Packs the thumbnail's current block colour in the layout that SetBackColour unpacks: red 255,
// green 128, blue 0 gives 0x0080FF. The masks keep a component from spilling into its neighbour's
// bits.
forms::ColourValue BlockColourOf(const ThumbnailCell& t) {
  return static_cast<forms::ColourValue>(t.Red() & 0xFF) | (static_cast<forms::ColourValue>(t.Green() & 0xFF) << 8) |
         (static_cast<forms::ColourValue>(t.Blue() & 0xFF) << 16);
}

}  // namespace

// Picture2 is a fixed window and Picture1 the tall strip of rows inside it. As a child widget the
// strip is clipped to Picture2, so scrolling needs no repainting logic here: the strip is simply
// moved.
void frmWinImpExp::BuildColourLayersPanel() {
  VScroll2 = new forms::ScrollBar(frColourLayers);
  VScroll2->SetMin(0);
  VScroll2->SetMax(0);
  // One scroll step is one row: at value 2 the strip's top lies at 20 - 2 * kLayerRowPitch twips,
  // which puts two rows above the visible part.
  VScroll2->onChange = [this] {
    Picture1->move(Picture1->x(), forms::TwipsToPixels(kPicture1Top - kLayerRowPitch * VScroll2->Value()));
  };
  Picture2 = new QWidget(frColourLayers);
  Picture1 = new QWidget(Picture2);
  PlaceTwips(Picture1, kPicture1Left, kPicture1Top, kLayerThumbnailSize, kLayerRowPitch);
  Label2 = forms::PlainLabel("Please select a design", Picture1);
  QFont hint = Label2->font();
  hint.setPointSizeF(9.75);
  Label2->setFont(hint);
  Label2->setAlignment(Qt::AlignCenter);
  Label2->setWordWrap(true);
  PlaceTwips(Label2, 0, 2 * kLayerBarHeight, kLayerThumbnailSize, kLayerThumbnailSize);
  // Row 0 is made here and kept by ClearLayerRows, so front() and layerRows_[0] are valid from
  // this point on.
  AddLayerRow();

  mnuColourLayes = new QMenu("Colour Layes", this);
  // Must stay the first action, because LayerMouseDown enables or disables it through
  // actions().front(). The row index is read when the action runs, so it is the one the last mouse
  // press stored.
  mnuColourLayes->addAction("Change Layer Colour", this, [this] { ShowRGBColour(layerMenuIndex_); });
  mnuColourLayes->addAction("Change Thumbnail Background Colour", this, [this] { ChangeThumbnailBackColour(); });
}

// The scroll bar and the viewport must keep the same height: FillLayerRows works out the scroll
// range from the bar's height as the visible height of the strip.
void frmWinImpExp::PlaceColourLayersPanel(int panelHeight) {
  PlaceTwips(VScroll2, kPanelScrollLeft, kPanelInnerTop, kPanelScrollWidth, panelHeight - 300);
  PlaceTwips(Picture2, kPanelInnerLeft, kPanelInnerTop, kPicture2Width, panelHeight - 300);
}

// Appends a hidden, still empty row; FillLayerRow has to load and place it before it is shown. The
// handlers capture the index and not the row's address, since a growing container may move its
// elements. Indexes stay right because rows are added and removed only at the end.
void frmWinImpExp::AddLayerRow() {
  LayerRow row;
  row.lbColour = LayerLabel(Picture1);
  row.lbColour->setFrameShape(QFrame::Box);
  row.lbNeedle = LayerLabel(Picture1);
  row.VorlaLayers = MakeThumbnailCell(Picture1);
  row.VorlaLayers->Widget()->hide();
  layerRows_.push_back(std::move(row));
  const int i = static_cast<int>(layerRows_.size()) - 1;
  LayerRow& added = layerRows_.back();
  added.VorlaLayers->onClick = [this, i] { ShowRGBColour(i); };
  added.VorlaLayers->onMouseDown = [this, i](int button, int, int, int) { LayerMouseDown(i, button); };
  auto down = [this, i](int button) { LayerMouseDown(i, button); };
  auto recolour = [this, i] { ShowRGBColour(i); };
  WireLabelEvents(added.lbColour, down, recolour, recolour);
  WireLabelEvents(added.lbNeedle, down, recolour, nullptr);
}

// Shrinks the list to row 0, which is hidden and reused. The two labels are raw pointers that
// pop_back does not destroy, so without the deletes they would stay behind on the strip.
void frmWinImpExp::ClearLayerRows() {
  while (layerRows_.size() > 1) {
    LayerRow& row = layerRows_.back();
    delete row.lbColour;
    delete row.lbNeedle;
    layerRows_.pop_back();  // the thumbnail goes with its owner
  }
  LayerRow& first = layerRows_.front();
  first.VorlaLayers->Widget()->hide();
  first.lbColour->hide();
  first.lbNeedle->hide();
}

void frmWinImpExp::ShowFirstLayerRow() {
  LayerRow& first = layerRows_.front();
  first.VorlaLayers->Widget()->show();
  first.lbColour->show();
  first.lbNeedle->show();
}

// The colour comes from the row's thumbnail, which must already hold its design and its block
// number.
void frmWinImpExp::SetLayerBarColour(int i) {
  LayerRow& row = layerRows_[static_cast<size_t>(i)];
  row.lbColour->setText("");
  SetBackColour(row.lbColour, BlockColourOf(*row.VorlaLayers));
}

// Row i stands for block i + 1, as blocks count from 1: row 0 draws needle 1. Within a row the
// colour bar comes first, the caption one bar height lower and the thumbnail two bar heights
// lower, so row 3 has its thumbnail at 3 * kLayerRowPitch + 2 * kLayerBarHeight.
void frmWinImpExp::FillLayerRow(int i, const std::string& path) {
  LayerRow& row = layerRows_[static_cast<size_t>(i)];
  ThumbnailCell& thumb = *row.VorlaLayers;
  const int top = i * kLayerRowPitch;
  thumb.SetDrawMode(1);
  PlaceTwips(thumb.Widget(), 0, top + 2 * kLayerBarHeight, kLayerThumbnailSize, kLayerThumbnailSize);
  thumb.SetBackColor(thumbBackColour_);
  thumb.SetBorderSize(kLayerBorderSize);
  thumb.SetDrawNeedle(static_cast<int16_t>(i + 1));
  thumb.ShowDesign(path);
  // Selects the block that PaletteColour, Red, Green and Blue report on, hence after the design is
  // loaded and before the caption, the tip and the bar colour are made.
  thumb.SetColourNumber(static_cast<int16_t>(i + 1));
  std::string caption = LayerCaption(i + 1, thumb.PaletteColour(), thumb.Stitches());
  thumb.Widget()->setToolTip(LiteralToolTip(LayerTipText(caption, thumb.Red(), thumb.Green(), thumb.Blue())));
  PlaceTwips(row.lbNeedle, 0, top + kLayerBarHeight, kLayerThumbnailSize, kLayerBarHeight);
  row.lbNeedle->setText(QString::fromStdString(caption));
  SetBackColour(row.lbNeedle, thumbBackColour_);
  PlaceTwips(row.lbColour, 0, top, kLayerThumbnailSize, kLayerBarHeight);
  SetLayerBarColour(i);
}

// DoEvents lets waiting messages run, so this method can be entered again before it has ended.
// Every rebuild takes a new generation number, and an older call that finds the number changed
// returns at once, leaving the rows and the busy pointer to the newer one. Without a file name the
// panel stays as it is.
void frmWinImpExp::ShowDesignLayers(bool ShowFromTop) {
  if (rt::Trim(txtFileName->text().toStdString()).empty()) return;
  const long generation = ++layersGeneration_;
  try {
    forms::SetBusyPointer(true);
    // Puts the strip back to its unscrolled place. Its height is kept for now, since the number of
    // blocks is known only once row 0 is loaded.
    PlaceTwips(Picture1, kPicture1Left, kPicture1Top, kLayerThumbnailSize, forms::PixelsToTwips(Picture1->height()));
    Picture2->resize(forms::TwipsToPixels(kPicture2Width), Picture2->height());
    ClearLayerRows();
    Label2->hide();
    rt::DoEvents();
    if (generation != layersGeneration_) return;  // a newer rebuild took over
    // The selection as the messages that ran meanwhile left it.
    if (!FillLayerRows(SelectedDesignPath(), ShowFromTop, generation)) return;
    Label2->show();
    Label2->lower();  // it shows only where no row covers it
    forms::SetBusyPointer(false);
  } catch (const rt::RuntimeError& e) {
    ShowStatus(StatusBar1, "Err: " + std::to_string(e.number()) + " - sub ShowDesignLayers");
    forms::SetBusyPointer(false);
  }
}

// Row 0 is loaded first because its thumbnail tells the number of needle changes: 4 changes make 5
// blocks. The strip's height and the scroll range follow from that count, then the other rows are
// built hidden and shown one at a time. False means that a newer rebuild began meanwhile and the
// caller must leave the panel alone.
bool frmWinImpExp::FillLayerRows(const std::string& path, bool ShowFromTop, long generation) {
  FillLayerRow(0, path);
  const long blockCount = layerRows_[0].VorlaLayers->NeedleChanges() + 1;
  // Read before the range changes, so the old position can be limited to the new one: 7 with a new
  // maximum of 4 gives 4.
  const int remembered = VScroll2->Value();
  PlaceTwips(Picture1, kPicture1Left, kPicture1Top, kLayerThumbnailSize, static_cast<int>(kLayerRowPitch * blockCount));
  LayerScroll scroll = LayerScrollFor(blockCount, forms::PixelsToTwips(VScroll2->height()));
  VScroll2->SetMax(static_cast<int>(scroll.max));
  VScroll2->SetSmallChange(1);
  VScroll2->SetLargeChange(static_cast<int>(scroll.largeChange));
  VScroll2->SetValue(ShowFromTop ? 0 : std::min(remembered, VScroll2->Max()));
  // PlaceTwips has just moved the strip back to the top, so the handler is run directly to bring
  // it in line with the scroll value, whether or not SetValue did so.
  VScroll2->onChange();
  VScroll2->SetMin(0);

  for (long i = 1; i < blockCount; ++i) {
    AddLayerRow();
    FillLayerRow(static_cast<int>(i), path);
  }
  ShowFirstLayerRow();
  for (size_t i = 1; i < layerRows_.size(); ++i) {
    LayerRow& row = layerRows_[i];
    row.VorlaLayers->Widget()->show();
    row.lbColour->show();
    row.lbNeedle->show();
    rt::DoEvents();
    // Tested before layerRows_ is used again, as a rebuild run by DoEvents may have replaced the
    // rows of this loop.
    if (generation != layersGeneration_) return false;
  }
  return true;
}

// A press of any button stores the row, so the menu's action later knows which layer it was opened
// for.
void frmWinImpExp::LayerMouseDown(int row, int button) {
  layerMenuIndex_ = row;
  if (button != kRightButton) return;
  // The background colour can always be changed; a layer's only where the
  // design takes its colours from the override file.
  mnuColourLayes->actions().front()->setEnabled(TakesColourOverride(SelectedDesignPath()));
  mnuColourLayes->popup(QCursor::pos());
}

void frmWinImpExp::ShowRGBColour(int Index) {
  // The index stored for the menu can outlive its row when a rebuild leaves fewer rows.
  if (Index < 0 || Index >= static_cast<int>(layerRows_.size())) return;
  if (!TakesColourOverride(SelectedDesignPath())) {
    // Its override file would change nothing shown here, yet it is shared with
    // the designs of the same name in other formats and would recolour them.
    forms::MsgBox("This design keeps its own thread colours; a layer colour can be changed only for designs "
                  "without colours of their own (DST, EXP and the like).",
                  forms::vbInformation, "Change Layer Colour");
    return;
  }
  try {
    // One entry per row in row order, so bars[Index] is the pressed block's present colour.
    std::vector<forms::ColourValue> bars;
    for (const LayerRow& row : layerRows_) bars.push_back(BlockColourOf(*row.VorlaLayers));
    customColours_ = LayerCustomColours(bars);
    std::optional<forms::ColourValue> chosen =
        forms::ChooseColour(this, bars[static_cast<size_t>(Index)], customColours_);
    if (!chosen) {
      forms::SetBusyPointer(false);
      return;
    }
    RecolourLayer(SelectedDesignPath(), Index, *chosen);
  } catch (const rt::RuntimeError& e) {
    ShowStatus(StatusBar1, "Error:" + std::to_string(e.number()) + " Occurred");
    forms::SetBusyPointer(false);
  }
}

// Works on a palette entry and not on a single block: if blocks 1 and 4 use the same entry,
// pressing either one refreshes both rows. The override file is replaced first and the pictures
// are reloaded afterwards, since they take their colours from it.
void frmWinImpExp::RecolourLayer(const std::string& path, int Index, forms::ColourValue chosen) {
  forms::SetBusyPointer(true);
  const long target = layerRows_[static_cast<size_t>(Index)].VorlaLayers->PaletteColour();
  ThumbnailCell& first = *layerRows_[0].VorlaLayers;
  std::vector<BlockColour> blocks;
  // The first thumbnail serves as the reader for all blocks: its colour number is stepped from 1
  // to changes + 1, then set back to 1 because row 0 stands for block 1.
  for (long b = 1; b <= first.NeedleChanges() + 1; ++b) {
    first.SetColourNumber(static_cast<int16_t>(b));
    blocks.push_back({first.PaletteColour(), first.Red(), first.Green(), first.Blue()});
  }
  first.SetColourNumber(1);
  // The bytes are built, and their palette numbers checked, before the old
  // file is touched: a failure keeps the earlier overrides.
  ReplaceColourOverride(path, RecolouredOverrideBytes(blocks, target, chosen));

  long start = VScroll1->Value();
  LoadDesigns(start);
  first.ShowDesign(path);
  first.SetColourNumber(1);
  SetLayerBarColour(0);
  for (size_t i = 0; i < layerRows_.size(); ++i) {
    ThumbnailCell& thumb = *layerRows_[i].VorlaLayers;
    // Rows with another palette entry keep their picture; the new colour does not concern them.
    if (thumb.PaletteColour() != target) continue;
    thumb.ShowDesign(path);
    thumb.SetColourNumber(static_cast<int16_t>(i + 1));
    SetLayerBarColour(static_cast<int>(i));
  }
  forms::SetBusyPointer(false);
}

// Returns null after the message when no design is selected, so a caller has to test the result
// before using the window.
frmDesignPopOut* frmWinImpExp::ShowDesignInPopOut() {
  if (rt::Trim(txtFileName->text().toStdString()).empty()) {
    forms::MsgBox("Please select a design", forms::vbInformation, "Select Design");
    Toolbar1->setEnabled(true);
    return nullptr;
  }
  auto* popOut = new frmDesignPopOut(CurrentUnit());
  popOut->SetDesignName(SelectedDesignPath());
  popOut->show();
  return popOut;
}

}  // namespace hoopview
