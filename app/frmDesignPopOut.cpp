/*
 * Positions and sizes are kept in twips and turned into pixels only when a widget is placed. The
 * constructor builds an empty window; the design name has to be set before it is shown, because
 * the first showEvent draws the design and fills the boxes. Later size changes go through Resize,
 * which keeps the information frame near the bottom and gives the space above it to the thumbnail.
 */
#include "frmDesignPopOut.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "CellWidgets.h"
#include "Controls.h"
#include "Dialogs.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "Twips.h"
#include "modGeneral.h"

namespace hoopview {
namespace {

constexpr int kDesignedWidth = 11940;
constexpr int kDesignedHeight = 6855;
constexpr int kMinSize = 5000;
constexpr int kCaptionAndBorderHeight = 450;  // the window's height counts its caption and borders
constexpr int kBorderWidth = 120;
constexpr int kThumbnailOrigin = 60;
constexpr int kFrameHeight = 1900;
constexpr int kFrameWidth = kDesignedWidth - 2 * kBorderWidth;
constexpr int16_t kPopOutBorderSize = 10;

// The labels of boxes 1 to 8, as the window has always spelt them.
const char* const kFigureLabels[8] = {"Sticthes", "Colours", "Width", "Height", "Left", "Right", "Top", "Bottom"};

}  // namespace

frmDesignPopOut::frmDesignPopOut(Unit unit) : unit_(unit) {
  // Closing deletes the object, so it must be created with new and its pointer must not be used
  // afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle("Design Pop Out");
  auto* central = new QWidget(this);
  setCentralWidget(central);
  VorlaEmbThumbnail1 = MakeThumbnailCell(central);
  PlaceTwips(VorlaEmbThumbnail1->Widget(), kThumbnailOrigin, kThumbnailOrigin, kDesignedWidth - 250,
             kDesignedHeight - kFrameHeight - 1000);
  BuildInformationFrame();
  StatusBar1 = new forms::StatusBar(this, 1);
  setStatusBar(StatusBar1);
  // Qt's sizes leave out the window frame while the constants count it, so that part comes off
  // first: 5000 - 120 = 4880 wide and 5000 - 450 = 4550 high.
  setMinimumSize(forms::TwipsToPixels(kMinSize - kBorderWidth),
                 forms::TwipsToPixels(kMinSize - kCaptionAndBorderHeight));
  resize(forms::TwipsToPixels(kDesignedWidth - kBorderWidth),
         forms::TwipsToPixels(kDesignedHeight - kCaptionAndBorderHeight));
  CentreForm(this);
}

frmDesignPopOut::~frmDesignPopOut() = default;

void frmDesignPopOut::BuildInformationFrame() {
  frDesignInfo = new QGroupBox("Design Information", centralWidget());
  PlaceTwips(frDesignInfo, kThumbnailOrigin, 0, kFrameWidth, kFrameHeight);
  PlaceTwips(forms::PlainLabel("Design Name", frDesignInfo), 120, 260, 3600, 240);
  nameBox_ = new QPlainTextEdit(frDesignInfo);
  nameBox_->setReadOnly(true);
  PlaceTwips(nameBox_, 120, 500, 3600, 1200);
  for (int i = 0; i < 8; ++i) {
    // Two rows of four: box 6 has i = 5, so its label stands at left 3900 + 1 * 1500 = 5400 and
    // top 980, with the box 240 below.
    int left = 3900 + (i % 4) * 1500;
    int top = i < 4 ? 260 : 980;
    PlaceTwips(forms::PlainLabel(kFigureLabels[i], frDesignInfo), left, top, 1400, 240);
    figureBoxes_[i] = new QLineEdit(frDesignInfo);
    figureBoxes_[i]->setReadOnly(true);
    PlaceTwips(figureBoxes_[i], left, top + 240, 1400, 330);
  }
  CommandClose = new QPushButton("Close", frDesignInfo);
  PlaceTwips(CommandClose, 10000, 1220, 1500, 360);
  connect(CommandClose, &QPushButton::clicked, this, [this] { close(); });
}

std::string frmDesignPopOut::Text1(int index) const {
  if (index == 0) return nameBox_->toPlainText().toStdString();
  if (index < 1 || index > 8) return "";
  return figureBoxes_[index - 1]->text().toStdString();
}

void frmDesignPopOut::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A window gets this event each time it is shown anew, and the flag lets the loading run once.
  // It is set before the work, so a failed load is not tried again.
  if (loaded_) return;
  loaded_ = true;
  SetupFormSizeAndControls();
}

void frmDesignPopOut::SetupFormSizeAndControls() {
  try {
    StatusBar1->SetPanelText(1, designName_);
    std::string back = GetOwnSetting("WinImportExport", "TNBackGroundColour");
    // Without a stored colour the background is white; the mask keeps the low 24 bits of a stored
    // one.
    VorlaEmbThumbnail1->SetBackColor(back.empty() ? 0xFFFFFF : static_cast<uint32_t>(rt::Val(back)) & 0xFFFFFF);
    VorlaEmbThumbnail1->SetDrawMode(1);
    VorlaEmbThumbnail1->SetBorderSize(kPopOutBorderSize);
    // FillTexts reads its figures from the thumbnail, so the design has to be loaded before it.
    VorlaEmbThumbnail1->ShowDesign(designName_);
    FillTexts();
    setWindowTitle(QString::fromStdString(designName_));
  } catch (const rt::RuntimeError& e) {
    forms::MsgBox("Error: " + std::to_string(e.number()) + "\r\nDescription: " + e.description(), forms::vbCritical,
                  "Error");
  }
}

void frmDesignPopOut::FillTexts() {
  const ThumbnailCell& t = *VorlaEmbThumbnail1;
  nameBox_->setPlainText(QString::fromStdString(designName_));
  // The order must match kFigureLabels. The first two are plain counts; the others go through
  // FigureText with the window's unit.
  const long figures[8] = {t.Stitches(), t.Colours(), t.DesignWidth(), t.DesignHeight(),
                           t.MinX(),     t.MaxX(),    t.MinY(),        t.MaxY()};
  for (int i = 0; i < 8; ++i) {
    std::string text = i < 2 ? std::to_string(figures[i]) : FigureText(figures[i], unit_);
    figureBoxes_[i]->setText(QString::fromStdString(text));
  }
}

void frmDesignPopOut::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!isMinimized()) Resize();
}

void frmDesignPopOut::Resize() {
  int width = forms::PixelsToTwips(this->width()) + kBorderWidth;
  int height = forms::PixelsToTwips(this->height()) + kCaptionAndBorderHeight;
  if (width < kMinSize || height < kMinSize) {
    // This call brings another resize event, which does the layout, hence the return. A window of
    // 4000 by 6000 twips is set to 5000 - 120 = 4880 by 6000 - 450 = 5550.
    resize(forms::TwipsToPixels(std::max(width, kMinSize) - kBorderWidth),
           forms::TwipsToPixels(std::max(height, kMinSize) - kCaptionAndBorderHeight));
    return;
  }
  // At the designed height the frame's top is 6855 - 1900 - 900 = 4055, just below the thumbnail,
  // which ends at 60 + 3955 = 4015.
  frDesignInfo->move(frDesignInfo->x(), forms::TwipsToPixels(height - kFrameHeight - 900));
  QWidget* thumb = VorlaEmbThumbnail1->Widget();
  thumb->resize(std::max(forms::TwipsToPixels(width - 250), 1),
                std::max(forms::TwipsToPixels(height - kFrameHeight - 1000), 1));
}

}  // namespace hoopview
