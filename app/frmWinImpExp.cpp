/*
 * Builds and runs the main window: folder tree, design grid or gallery, colour panel, toolbar,
 * menus and the bottom frame with the file name and format filter. The constructor creates the
 * widgets, then Load restores the stored choices, lays the window out and goes through a list of
 * start-up steps that ends with the window shown. Menu and toolbar commands meet in the same
 * handlers, which find the current design through currentFolder_ and the text of txtFileName.
 * LayOut computes positions in twips from the window size, the view style and the splitter
 * position, which is kept as the "leftTwips" property of Picture3. A resize lays out at once but
 * reloads the designs later, through Timer1.
 */
#include "frmWinImpExp.h"

#include <algorithm>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>

#include "AppInfo.h"
#include "CellWidgets.h"
#include "ComboBox.h"
#include "Controls.h"
#include "ConversionCommands.h"
#include "CostDatabase.h"
#include "Dialogs.h"
#include "FileSystem.h"
#include "FolderView.h"
#include "FormatList.h"
#include "Icons.h"
#include "EngineObject.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "Shell.h"
#include "Strings.h"
#include "Twips.h"
#include "frmAbout.h"
#include "frmChoosePrinter.h"
#include "modGeneral.h"
#include "modImpExp.h"

namespace hoopview {
namespace {

using forms::TwipsToPixels;

const std::string kCompanyTitle = "Vorla Consultancy";
const char* kHelpPage = "https://www.vorla.co.uk/hoopview/help";
const char* kDownloadsHost = "https://www.vorla.co.uk";
const char* kHomePage = "https://www.vorla.co.uk/";

// The sizes in this block are twips. They are turned into pixels only when a widget is resized or
// moved, so a pixel value must not be mixed into the sums of LayOut.
constexpr int kMinWindowWidth = 14625;
constexpr int kMinWindowHeight = 7000;
constexpr int kCaptionAndBorderHeight = 450;  // the window's height counts its caption and borders
constexpr int kBorderWidth = 120;
constexpr int kToolbarHeight = 600;
constexpr int kFrameTop = 700;
constexpr int kDefaultSplitterLeft = 3400;
constexpr int kSplitterWidth = 75;
// SplitterMove accepts this limit itself, while a stored position has to lie above it to be
// restored.
constexpr int kMinSplitter = 1900;
constexpr int kMaxSplitterDrag = 9000;
constexpr int kMaxStoredSplitter = 8000;
constexpr int kColourPanelWidth = 2200;
constexpr int kGalleryScrollWidth = 255;
constexpr int kBottomFrameMinHeight = 1500;  // what its controls need
constexpr int kBottomFrameGap = 45;           // kept free above the status bar

// The parent given here owns the box, so nothing in this class has to delete it.
QGroupBox* Frame(const char* caption, QWidget* parent) {
  auto* box = new QGroupBox(QString::fromUtf8(caption), parent);
  return box;
}

}  // namespace

// The order matters: the builders hang their widgets on the central widget, and BuildBottomFrame
// and LayOut rely on widgets that exist by then. LayOut also asks the menu bar, toolbar and status
// bar for their heights, so it must not run before all three are built.
frmWinImpExp::frmWinImpExp() {
  setWindowTitle("Vorla Embroidery Conversion Tool");
  auto* central = new QWidget(this);
  setCentralWidget(central);
  BuildToolbar();
  BuildMenus();
  BuildFrames();
  BuildBottomFrame();
  BuildGallery();
  BuildColourLayersPanel();
  StatusBar1 = new forms::StatusBar(this, 2);
  setStatusBar(StatusBar1);
  // Each Resize starts the timer again, so dragging the window edge, with its stream of resize
  // events, leads to one RefreshForm 200 ms after the last event and not to a reload for each of
  // them.
  Timer1.setSingleShot(true);
  Timer1.setInterval(200);
  connect(&Timer1, &QTimer::timeout, this, [this] { RefreshForm(); });
  // ExitByMenu and closeEvent end the program through this member. Being a stored function, it can
  // be replaced without touching either of them.
  endProcess = [](int code) { QCoreApplication::exit(code); };
  // The starting width of 14505 is below kMinWindowWidth, so the first LayOut widens the window to
  // 14625; the starting height of 9345 is above its minimum and stays.
  resize(TwipsToPixels(14505 - kBorderWidth), TwipsToPixels(9345 - kCaptionAndBorderHeight));
}

frmWinImpExp::~frmWinImpExp() = default;

// A slot outside the list gives null, so callers must test the result. The pointer is only lent:
// CellToolTips keeps the ownership, and it is valid only as long as that entry is.
const cToolTip* frmWinImpExp::CellToolTip(int slot) const {
  if (slot < 0 || slot >= static_cast<int>(CellToolTips.size())) return nullptr;
  return CellToolTips[static_cast<size_t>(slot)].get();
}

void frmWinImpExp::BuildToolbar() {
  using Kind = forms::Toolbar::Kind;
  struct ButtonRow {
    Kind kind;
    const char* tip;
  };
  // The position of a row is its button number, counted from 1 with the separators included:
  // "Process" is 1, the first separator 5, the four thumbnail buttons 6 to 9.
  // Toolbar1_ButtonClick, the kTb constants and the grid size arithmetic in Load depend on these
  // numbers, so a row added or removed in the middle shifts all that follow.
  static const ButtonRow rows[] = {
      {Kind::Button, "Process"}, {Kind::Button, "Delete"}, {Kind::Button, "New Folder"}, {Kind::Button, "Refresh"},
      {Kind::Separator, ""}, {Kind::Group, "Show 1 Thumbnail"}, {Kind::Group, "Show 4 Thumbnails"},
      {Kind::Group, "Show 9 Thumbnails"}, {Kind::Group, "Show 16 Thumbnails"}, {Kind::Separator, ""},
      {Kind::Check, "Colour Layers"}, {Kind::Separator, ""}, {Kind::Button, ""}, {Kind::Separator, ""},
      {Kind::Button, "Help"}, {Kind::Separator, ""}, {Kind::Button, "About"}, {Kind::Separator, ""},
      {Kind::Button, "Print Catalogue / Design Properties"}, {Kind::Separator, ""},
      {Kind::Button, "Design Property Sheet"}, {Kind::Separator, ""}, {Kind::Check, "Unit of measure"},
      {Kind::Button, "Pop out design"}, {Kind::Check, "Windows Folder View or Grid View (Classic)"},
      {Kind::Separator, ""}, {Kind::Button, "Exit"},
  };
  Toolbar1 = new forms::Toolbar(this);
  Toolbar1->setObjectName("Toolbar1");
  for (const ButtonRow& row : rows) {
    int index = Toolbar1->AddButton(row.kind, row.tip);
    Toolbar1->SetImage(index, ToolbarIcon(index));
  }
  // Button 13 carries no picture: it shows a caption instead.
  Toolbar1->Button(kTbClose)->setText("Close");
  Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // The hint is added after the numbered buttons, so it does not disturb their numbers. It takes
  // no focus, which keeps the keyboard with the design area.
  auto* hint = new QLineEdit("Right click mouse on design to activate Menu", Toolbar1);
  hint->setReadOnly(true);
  hint->setFrame(false);
  hint->setFocusPolicy(Qt::NoFocus);
  hint->setMaximumWidth(300);
  Toolbar1->addWidget(hint);
  Toolbar1->onButtonClick = [this](int index) { Toolbar1_ButtonClick(index); };
  addToolBar(Qt::TopToolBarArea, Toolbar1);
}

namespace {
// The File menu's design commands while no design is selected.
constexpr char kSaveAsCaption[] = "Save Design As";
constexpr char kDeleteCaption[] = "Delete Design";
constexpr char kRenameCaption[] = "Rename Design";
}  // namespace

// Puts the window back into the state it has with no design selected. The three captions are the
// constants BuildMenus starts with, so both states read the same, and the empty name leaves the
// design sheet entry without a design.
void frmWinImpExp::ForgetSelectedDesign() {
  if (File1.ListIndex() >= 0) File1.SetListIndex(-1);
  ClearSelected();
  ClearControls();
  mnuSaveAs->setText(kSaveAsCaption);
  mnuDelete->setText(kDeleteCaption);
  mnuRename->setText(kRenameCaption);
  SetFileMenuCaptions("");
}

void frmWinImpExp::BuildMenus() {
  mnuFile = menuBar()->addMenu("File");
  mnuConvrtAllDesigns = mnuFile->addAction("Convert All Designs In Selected Folder", this,
                                           [this] { mnuConvrtAllDesigns_Click(); });
  mnuSaveAs = mnuFile->addAction(kSaveAsCaption, this, [this] { Process(); });
  mnuFile->addSeparator();
  mnuDelete = mnuFile->addAction(kDeleteCaption, this, [this] { mnuDelete_Click(); });
  mnuRename = mnuFile->addAction(kRenameCaption, this, [this] { mnuRename_Click(); });
  // This entry has no handler and stays hidden.
  QAction* newEntry = mnuFile->addAction("New");
  newEntry->setVisible(false);
  mnuFile->addSeparator();
  // The file name is emptied here and in the toolbar's refresh, not in RefreshForm, because
  // RefreshForm also runs from Timer1 after every resize. Clearing it there would lose the name
  // that SelectedDesignPath needs.
  QAction* refresh = mnuFile->addAction("Refresh", this, [this] {
    RefreshForm();
    txtFileName->clear();
  });
  refresh->setShortcut(QKeySequence(Qt::Key_F5));
  mnuFile->addAction("Change Thumbnail Background Colour", this, [this] { ChangeThumbnailBackColour(); });
  mnuPrintCatalogue = mnuFile->addAction("Print Catalogue", this, [this] { Print(PrintType::Catalogue); });
  mnuPrintDesignSheet = mnuFile->addAction("Print Design Sheet", this, [this] {
    RequireDesignThen(false, [this](const std::string& path) { ShowDesignProperties(path); });
  });
  mnuFile->addSeparator();
  mnuDesignProperties = mnuFile->addAction("Design Properties", this, [this] {
    RequireDesignThen(true, [this](const std::string& path) { ShowDesignProperties(path); });
  });
  mnuFile->addAction("Edit Design Notes", this, [this] {
    RequireDesignThen(false, [this](const std::string& path) { ShowDesignNotes(path, true); });
  });
  mnuFile->addAction("Show Design In Pop Out", this, [this] { ShowDesignInPopOut(); });
  mnuFile->addSeparator();
  mnuFile->addAction("Open Log File", this, [this] { OpenLogFile(); });
  mnuFile->addSeparator();
  mnuExit = mnuFile->addAction("Exit", this, [this] { ExitByMenu(); });

  QMenu* tools = menuBar()->addMenu("&Tools");
  tools->addAction("Centre Design", this, [this] { RunTransform(Transform::Centre); });
  QMenu* rotate = tools->addMenu("Rotate Design");
  rotate->addAction("90 degrees CW", this, [this] { RunTransform(Transform::RotateCW90); });
  rotate->addAction("90 degrees CCW", this, [this] { RunTransform(Transform::RotateCCW90); });
  QMenu* mirror = tools->addMenu("Mirror Design");
  mirror->addAction("Horizontally (X)", this, [this] { RunTransform(Transform::MirrorHorizontally); });
  mirror->addAction("Vertically (Y)", this, [this] { RunTransform(Transform::MirrorVertically); });
  QMenu* costs = menuBar()->addMenu("Costs");
  costs->addAction("Costs Maintenance", this, [this] { ShowCosts(); });
  QMenu* help = menuBar()->addMenu("Help");
  help->addAction("Help On This Product", this, [this] { OpenHelp(); });
  help->addAction("About This Product", this, [this] { ShowAbout(); });
  help->addAction("Check For Updates", this, [this] { CheckForUpdates(); });
}

void frmWinImpExp::BuildFrames() {
  QWidget* central = centralWidget();
  frLocation = Frame("Designs Location", central);
  FolderView1 = new forms::FolderView(frLocation);
  FolderView1->onFolderSelected = [this](const std::string& path) { FolderSelected(path); };
  FolderView1->onFolderVanished = [this](const std::string& path) { FolderVanished(path); };

  Picture3 = new QWidget(central);
  Picture3->setCursor(Qt::SizeHorCursor);
  Picture3->setAutoFillBackground(true);
  // The splitter is a plain widget without mouse handling of its own; eventFilter turns its press,
  // move and release into the Splitter methods.
  Picture3->installEventFilter(this);

  frThumbnails = Frame("Designs", central);
  picContainer = new QWidget(frThumbnails);
  picContainer->installEventFilter(this);
  VScroll1 = new forms::ScrollBar(frThumbnails);
  // A click on a design moves the focus here, so the Delete key is heard here too.
  VScroll1->installEventFilter(this);
  // The scroll bar's value is the starting position passed to LoadDesigns, and the refresh methods
  // read it again to stay at the same place.
  VScroll1->onChange = [this] {
    long start = VScroll1->Value();
    LoadDesigns(start);
  };

  frmDesigns = Frame("Designs", central);
  frmDesigns->hide();

  frColourLayers = Frame("Colour Layers", central);
  frColourLayers->hide();
}

void frmWinImpExp::BuildBottomFrame() {
  frFiles = Frame("", centralWidget());
  QFont bold("Arial");
  bold.setPointSizeF(8.25);
  bold.setBold(true);
  frFiles->setFont(bold);

  PlaceTwips(forms::PlainLabel("File Name", frFiles), 150, 120, 3500, 240);
  txtFileName = new QLineEdit(frFiles);
  PlaceTwips(txtFileName, 150, 360, 3500, 330);
  // Return in the name box does the same as the toolbar's Process button and the Save As entry.
  connect(txtFileName, &QLineEdit::returnPressed, this, [this] { Process(); });
  PlaceTwips(forms::PlainLabel("Format Filter", frFiles), 150, 760, 3500, 240);
  cbFileTypes = new forms::ComboBox(frFiles, true);
  PlaceTwips(cbFileTypes, 150, 1000, 3500, 330);
  cbFileTypes->onClick = [this] { cbFileTypes_Click(); };

  auto* info = Frame("Design Information", frFiles);
  constexpr int kInfoWidth = 7000;
  PlaceTwips(info, 3900, 60, kInfoWidth, 1380);
  const char* fixed[] = {"Stitches", "Colours", "Width: ", "Height: ", "Design Notes:"};
  // The first four entries fill two columns of two rows, top to bottom, and the notes get a third
  // column. Entry 1 has column 0 and row 1, so it sits at left 150, top 700; entry 2 has column 1
  // and row 0, at left 2150, top 300; entry 4 is at left 4150, top 300. The same index selects the
  // value label in lbDesignInfo.
  for (int i = 0; i < 5; ++i) {
    int column = i < 2 ? 0 : i < 4 ? 1 : 2;
    int row = i < 4 ? i % 2 : 0;
    int left = 150 + column * 2000;
    QLabel* caption = forms::PlainLabel(fixed[i], info);
    // The frame's bold font is wider than the fixed widths allowed for: the
    // caption takes the room its text needs.
    int captionWidth = std::max(i == 4 ? 1200 : 900, forms::PixelsToTwips(caption->sizeHint().width()) + 60);
    PlaceTwips(caption, left, 300 + row * 400, captionWidth, 240);
    lbDesignInfo[i] = forms::PlainLabel("", info);
    lbDesignInfo[i]->setObjectName(QString("lbDesignInfo%1").arg(i));
    // With a caption 1200 wide the notes start at 4150 + 1200 = 5350 and get 7000 - 150 - 5350 =
    // 1500, which leaves a margin of 150 at the right. A wider caption makes the notes narrower by
    // the same amount.
    if (i == 4) {
      // The notes fill the rest of the frame above the button, and no more.
      PlaceTwips(lbDesignInfo[i], left + captionWidth, 300, kInfoWidth - 150 - (left + captionWidth), 650);
      lbDesignInfo[i]->setWordWrap(true);
      lbDesignInfo[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
      PlaceTwips(lbDesignInfo[i], left + 900, 300 + row * 400, 1000, 240);
    }
  }
  cmdEditNotes_ = new QPushButton("Edit Notes", info);
  PlaceTwips(cmdEditNotes_, 5300, 980, 1500, 330);
  connect(cmdEditNotes_, &QPushButton::clicked, this,
          [this] { RequireDesignThen(false, [this](const std::string& path) { ShowDesignNotes(path, false); }); });

  auto* link = forms::PlainLabel("Visit www.vorla.co.uk for news and updates", frFiles);
  // eventFilter recognises the link by this object name alone. If the name changes here and not
  // there, a click on the link does nothing.
  link->setObjectName("Label1_3");
  link->setCursor(Qt::PointingHandCursor);
  link->setStyleSheet("color: #1a4fa0; text-decoration: underline;");
  link->installEventFilter(this);
  PlaceTwips(link, 11200, 300, 3000, 500);
  link->setWordWrap(true);
}

// In Qt width() and height() leave out the window frame, while the layout sums and the stored
// placement include it. These two add the allowance that LayOut and the constructor take off again
// before calling resize.
int frmWinImpExp::WindowWidthTwips() const { return forms::PixelsToTwips(width()) + kBorderWidth; }
int frmWinImpExp::WindowHeightTwips() const { return forms::PixelsToTwips(height()) + kCaptionAndBorderHeight; }

void frmWinImpExp::Load() {
  WriteLog("Loading form started...");
  WriteLog("Opening DB connection...");
  // A database that cannot be opened has been reported; the windows that
  // need it stay closed and the rest of the program works on.
  if (openADODB(Program().userDataFolder, kCostDatabaseName)) CurrencyText() = GetCurrency();
  QApplication::setWindowIcon(WindowIcon(forms::App().path));  // every window of the program shows it
  WriteLog("Opening DB connection...DONE");

  SetFileMenuCaptions("");
  Toolbar1->SetButtonVisible(kTbNewFolder, false);

  for (QLabel* label : lbDesignInfo) label->clear();
  StatusBar1->SetPanelText(2, "Version " + forms::VersionText() + " P" + "W");

  // A stored grid size outside 1 to 4 counts as none stored.
  std::string formTN = GetOwnSetting("WinImportExport", "FormTN");
  // The stored size must be a whole number: "3" passes and selects button 3 + 5 = 8, nine
  // thumbnails, while "2.5" differs from its integer part and is refused. A refused or blank value
  // also ends at button 8, the default.
  double stored = rt::Val(formTN);
  bool validSize = !rt::Trim(formTN).empty() && stored >= 1 && stored <= 4 && stored == static_cast<int>(stored);
  Toolbar1->SetValue(validSize ? static_cast<int>(stored) + 5 : 8, true);

  std::string back = GetOwnSetting("WinImportExport", "TNBackGroundColour");
  // With nothing stored the background is white. The mask keeps the lower 24 bits, so a stored
  // value cannot bring in more than a colour.
  thumbBackColour_ = back.empty() ? 0xFFFFFF : static_cast<uint32_t>(rt::Val(back)) & 0xFFFFFF;

  WriteLog("Placing controls...");
  // The frames must have their sizes before the design cells are placed for the first time. LayOut
  // itself moves cells only once cells_ is filled, so that first placement is made here.
  Resize();
  PlaceDesignControls(true, WhichButton());
  WriteLog("Placing controls...DONE");

  RunLoadingSteps();
}

void frmWinImpExp::RunLoadingSteps() {
  // From here on a failure is handled at the step that raised it: 380 skips
  // that step, 68 and 76 end the loading with the filter applied, anything
  // else ends it with a box. The window is shown in every case.
  const std::vector<std::function<void()>> steps = {
      [] { Engine().PESAbosulte(false); },
      [this] { CentreForm(this); },
      [this] { FillFormatList(*cbFileTypes, false, Program().osKind); },
      [this] {
        std::string layers = GetOwnSetting("WinImportExport", "ColourLayers");
        // Without a stored choice the panel, the flag and the button stay as they were built.
        if (layers.empty()) return;
        colourLayersShown_ = rt::EqualsNoCase(layers, "True");
        frColourLayers->setVisible(colourLayersShown_);
        Toolbar1->SetValue(kTbColourLayers, colourLayersShown_);
      },
      [this] {
        bool inches = rt::Val(GetOwnSetting("WinImportExport", "unitofmeasure", "0")) != 0;
        Toolbar1->SetValue(kTbUnit, inches);
        Toolbar1->SetImage(kTbUnit, UnitIcon(inches));
      },
      [] {
        // The placement keys are read for the log only; the window opens centred.
        for (const char* key : {"FormWidth", "FormHeight", "FormTop", "FormLeft"}) GetOwnSetting("WinImportExport", key);
      },
      [this] { WriteLog("Getting last format used..."); },
      [this] {
        std::string which = GetOwnSetting("ImportExport", "WhichFormat");
        if (which.empty()) {
          cbFileTypes->SetListIndex(0);
          return;
        }
        // The flag marks that the coming selection is a restored one and not the user's. It has to
        // be down again before the later steps run, whether the selection works or fails.
        restoringSettings_ = true;
        std::string folder = StoredLastFolder();
        // A stored folder that no longer exists is passed over, so SetPath does not get it. Should
        // SetPath still raise a runtime error, HandleLoadingError takes the flag down, as this
        // call lies outside the try block.
        if (!folder.empty() && rt::IsDirectory(folder)) File1.SetPath(folder);
        long index = static_cast<long>(rt::Val(which));
        // The flag is cleared on failure too, then the error goes on to the loop below, which
        // decides whether loading continues.
        try {
          cbFileTypes->SetListIndex(index);
        } catch (...) {
          restoringSettings_ = false;
          throw;
        }
        restoringSettings_ = false;
      },
      [this] { WriteLog("Getting last format used...DONE"); },
      [this] { WriteLog("Setting design view"); },
      [this] {
        // A missing setting or "0" means the grid; any other text means the gallery. The four grid
        // size buttons have no use in the gallery and are disabled with it.
        viewStyle_ = GetOwnSetting("WinImportExport", "designstyle", "0") == "0" ? 0 : 1;
        Toolbar1->SetValue(kTbViewStyle, viewStyle_ != 0);
        for (int b = kTbGrid1; b <= kTbGrid16; ++b) Toolbar1->SetButtonEnabled(b, viewStyle_ == 0);
      },
      [this] { WriteLog("Settign design view...DONE"); },
      [this] { WriteLog("Setting browser width"); },
      [this] {
        std::string position = GetOwnSetting("WinImportExport", "BrowserPosition");
        if (position.empty()) return;
        double v = rt::Val(position);
        // Both limits are excluded: "3000" is taken over, "1900" is not, and then LayOut uses
        // kDefaultSplitterLeft. The value goes into the property first because the Resize that
        // follows reads it from there.
        if (v > kMinSplitter && v < kMaxStoredSplitter) {
          Picture3->setProperty("leftTwips", static_cast<int>(v));
          Resize();
        }
      },
      [this] { WriteLog("Setting browser width...DONE"); },
      [this] { WriteLog("Setting folder to last used..."); },
      [this] { SelectLastFolder(); },
      [this] { WriteLog("Setting folder to last used...DONE"); },
      // The restored format's own pattern, so the grid shows what the combo names.
      [this] { ApplySelectedFormatPattern(); },
      [this] { WriteLog("Loading designs..."); },
      [this] { LoadDesignsFrom(0); },
      [this] { WriteLog("Loading designs...DONE"); },
      [this] { WriteLog("Showing main form..."); },
      [this] {
        LayOut();  // the panels restored above take their room before the first paint
        show();
      },
      [this] { WriteLog("Showing main form...DONE"); },
      [this] {
        // The label is created on the first run only and stays hidden; it holds a text and is not
        // part of the layout.
        if (!hiddenProcessCaption_) hiddenProcessCaption_ = new QLabel(this);
        hiddenProcessCaption_->hide();
        hiddenProcessCaption_->setText("IMPORT");
        Toolbar1->SetToolTipText(kTbProcess, "Convert Selected Design");
      },
      [this] { WriteLog("Loading form complete."); },
  };
  // A step that raises a skippable error is abandoned where it failed and the next one runs. With
  // any other runtime error the remaining steps are dropped, including the one that shows the
  // window, which is why HandleLoadingError shows it itself. Exceptions of other types are not
  // caught here.
  for (const auto& step : steps) {
    try {
      step();
    } catch (const rt::RuntimeError& e) {
      if (!HandleLoadingError(e.number(), e.description())) return;
    }
  }
}

// Returns true when loading may go on with the next step and false when it must end.
bool frmWinImpExp::HandleLoadingError(int number, const std::string& description) {
  // The log may be what failed; the window is shown whatever happens to it.
  try {
    WriteLog("Error loading form detected.");
    WriteLog("Error Number: " + std::to_string(number));
    WriteLog("Error Description: " + description);
  } catch (const rt::RuntimeError&) {
  }
  // The window is shown before any message box, so the user sees the program behind the error. The
  // flag is cleared here for steps that failed before they could do it themselves.
  show();
  restoringSettings_ = false;
  if (number == rt::kInvalidPropertyValue) return true;
  if (number == rt::kDeviceUnavailable || number == rt::kPathNotFound) {
    SetDesignFileFilter(File1);
    return false;
  }
  forms::MsgBox("Error: " + description, forms::vbCritical, kCompanyTitle + " - Error");
  return false;
}

// The folder captions are built from currentFolder_ at the moment of the call, so they change only
// when this is called again after a change of folder. An empty name stands for no selected design.
void frmWinImpExp::SetFileMenuCaptions(const std::string& name) {
  std::string folder = StripLastFolder(currentFolder_);
  mnuConvrtAllDesigns->setText(forms::LiteralCaption("Convert all designs in folder '" + folder + "'"));
  mnuPrintCatalogue->setText(forms::LiteralCaption("Print Catalogue for folder '" + folder + "'"));
  mnuPrintDesignSheet->setText(forms::LiteralCaption("Print Design Sheet For " + name));
}

// A minimized window is not laid out, as its size says nothing about the size it will have again,
// but the delayed refresh is started either way.
void frmWinImpExp::Resize() {
  if (!isMinimized()) LayOut();
  Timer1.start();
}

// Places the frames from the current window size, the splitter position and the visible panels. It
// can be called at any time after construction and does not load designs, so callers that changed
// what is shown must load them as well.
void frmWinImpExp::LayOut() {
  int W = std::max(WindowWidthTwips(), kMinWindowWidth);
  int H = std::max(WindowHeightTwips(), kMinWindowHeight);
  // A window below the minimum is enlarged, and the rest of the method already works with the
  // enlarged figures. The resize may bring another resizeEvent and so another pass, which settles
  // because Qt sends no event for a size that does not change.
  if (W != WindowWidthTwips() || H != WindowHeightTwips())
    resize(TwipsToPixels(W - kBorderWidth), TwipsToPixels(H - kCaptionAndBorderHeight));

  int top = kFrameTop - kToolbarHeight;  // the central area starts below the toolbar
  // The property does not exist until a position is restored or the splitter is dragged; until
  // then the default applies.
  int splitterLeft = Picture3->property("leftTwips").isValid() ? Picture3->property("leftTwips").toInt() : kDefaultSplitterLeft;
  int folderWidth = splitterLeft - 100;
  int frameHeight = H - 3300;
  // At W = 14625 with the default splitter the folder frame is 3300 wide and the grid gets 14625 -
  // 3650 = 10975. With the colour panel open it drops to 8725, so a grid starting at 3500 ends at
  // 12225, just short of the panel at 12275.
  int gridWidth = W - (folderWidth + 350);
  if (colourLayersShown_) {
    int panelHeight = H - 3300;
    PlaceTwips(frColourLayers, W - 2350, top, kColourPanelWidth, panelHeight);
    PlaceColourLayersPanel(panelHeight);
    gridWidth -= 2250;
  }
  // Only the widgets of the active view are placed. The gallery is given 355 twips less than the
  // grid frame, which leaves room for its scroll bar.
  if (viewStyle_ == 0) {
    PlaceTwips(frThumbnails, splitterLeft + 100, top, gridWidth, frameHeight);
    PlaceTwips(picContainer, 100, 200, gridWidth - 400, frameHeight - 300);
    PlaceTwips(VScroll1, gridWidth - 300, 200, 255, frameHeight - 300);
  } else {
    PlaceGallery(splitterLeft + 100, top, gridWidth - kGalleryScrollWidth - 100, frameHeight);
  }
  // The bottom frame reaches down to the status bar, whatever height the
  // menu bar, toolbar and status bar take on this desktop.
  int bottomTop = H - 2600 - kToolbarHeight;
  int barsHeight = forms::PixelsToTwips(menuBar()->sizeHint().height() + Toolbar1->sizeHint().height() +
                                        StatusBar1->sizeHint().height());
  int centralHeight = H - kCaptionAndBorderHeight - barsHeight;
  // At H = 7000 the upper frames end at 100 + 3700 = 3800, which is also bottomTop, 7000 - 2600 -
  // 600. Changing one of these numbers alone makes the frames overlap or opens a gap. Tall bars
  // can shrink the space below, but the frame keeps at least the height its controls need.
  PlaceTwips(frFiles, 100, bottomTop, W - 250, std::max(kBottomFrameMinHeight, centralHeight - bottomTop - kBottomFrameGap));
  PlaceTwips(frLocation, 100, top, folderWidth, frameHeight);
  PlaceTwips(Picture3, splitterLeft, top, kSplitterWidth, frameHeight);
  PlaceTwips(FolderView1, 100, 300, folderWidth - 200, frameHeight - 400);
  if (viewStyle_ == 0 && !cells_.empty()) PlaceDesignControls(false, currentGridSize_);
}

void frmWinImpExp::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A resize event that comes before the toolbar exists is ignored, because LayOut needs the
  // toolbar's height.
  if (Toolbar1) Resize();
}

// Reads the file list and the folder tree again before it reloads the designs from the present
// scroll position, so files added or removed on disk are taken into account. The frames are
// disabled meanwhile and take no clicks or keys.
void frmWinImpExp::RefreshForm() {
  DisableFrames();
  File1.Refresh();
  FolderView1->Refresh();
  long start = VScroll1->Value();
  LoadDesigns(start);
  if (colourLayersShown_) ShowDesignLayers(false);
  EnableFrames();
}

// Like RefreshForm, but without reading the file list and the folder tree again: for changes in
// how designs look, not in which files there are.
void frmWinImpExp::RefreshThumbnails() {
  DisableFrames();
  long start = VScroll1->Value();
  LoadDesigns(start);
  if (colourLayersShown_) ShowDesignLayers(false);
  EnableFrames();
}

void frmWinImpExp::DisableFrames() {
  frFiles->setEnabled(false);
  frThumbnails->setEnabled(false);
  frLocation->setEnabled(false);
}

void frmWinImpExp::EnableFrames() {
  frFiles->setEnabled(true);
  frThumbnails->setEnabled(true);
  frLocation->setEnabled(true);
}

// The toolbar is disabled while a command runs, so a second click cannot start another one in the
// middle of it. It is enabled again after success and after a runtime error, which goes to the
// status bar instead of a box. Close and Exit return with it disabled, since the program is
// ending.
void frmWinImpExp::Toolbar1_ButtonClick(int index) {
  Toolbar1->setEnabled(false);
  try {
    switch (index) {
      case kTbProcess: Process(); break;
      case kTbDelete: DeleteFileFolder(); break;
      case kTbRefresh:
        RefreshForm();
        txtFileName->clear();
        break;
      // The four grid buttons pass their own number on, 6 for one thumbnail up to 9 for sixteen.
      case 6: case 7: case 8: case 9: ChangeGridSize(index); break;
      case kTbColourLayers: ToggleColourLayers(); break;
      case kTbClose:
        close();
        return;
      case kTbHelp: OpenHelp(); break;
      case kTbAbout: ShowAbout(); break;
      case kTbPrintCatalogue: Print(PrintType::Catalogue); break;
      case kTbPropertySheet:
        RequireDesignThen(false, [this](const std::string& path) { ShowDesignProperties(path); });
        break;
      case kTbUnit: SwitchUnit(); break;
      case kTbPopOut: ShowDesignInPopOut(); break;
      case kTbViewStyle: SwitchViewStyle(); break;
      case kTbExit: ExitByMenu(); return;
      default: break;
    }
  } catch (const rt::RuntimeError& e) {
    Toolbar1->setEnabled(true);
    ShowStatus(StatusBar1, "Error :" + e.description());
    return;
  }
  Toolbar1->setEnabled(true);
}

void frmWinImpExp::ToggleColourLayers() {
  colourLayersShown_ = !colourLayersShown_;
  frColourLayers->setVisible(colourLayersShown_);
  Toolbar1->SetValue(kTbColourLayers, colourLayersShown_);
  if (colourLayersShown_) {
    LayOut();  // the panel's scroll bar takes its height before the rows are counted against it
    ShowDesignLayers(true);
  }
  SaveOwnSetting("WinImportExport", "ColourLayers", colourLayersShown_ ? "True" : "False");
  Resize();
}

void frmWinImpExp::SwitchUnit() {
  // The button already shows the new state when this runs, so its value is the unit to store and
  // not the one to leave.
  bool inches = Toolbar1->Value(kTbUnit);
  Toolbar1->SetImage(kTbUnit, UnitIcon(inches));
  SaveOwnSetting("WinImportExport", "unitofmeasure", inches ? "1" : "0");
  RefreshForm();
  // The panel shows the selected design, which a grid-size change may have
  // moved away from the cell last clicked.
  int shown = CellOfSelectedDesign();
  // A negative cell number means the selected design is not among the cells shown; the cell last
  // clicked is then used instead.
  DisplayDesignInfo(shown >= 0 ? shown : clickedCell_, viewStyle_);
}

void frmWinImpExp::SwitchViewStyle() {
  bool gallery = Toolbar1->Value(kTbViewStyle);
  viewStyle_ = gallery ? 1 : 0;
  SaveOwnSetting("WinImportExport", "designstyle", gallery ? "1" : "0");
  for (int b = kTbGrid1; b <= kTbGrid16; ++b) Toolbar1->SetButtonEnabled(b, !gallery);
  // Back in the grid, the selected design is the first cell, as after a grid
  // size change; the gallery starts at the folder's first design.
  if (!gallery) {
    // The grid was not laid out while the gallery was shown, so its widgets are placed before
    // designs are loaded into them. In the other direction Resize alone is enough: it places the
    // gallery, and its timer loads the contents.
    LayOut();
    long top = ShowSelected(VScroll1->Value(), WhichButton());
    LoadDesigns(top);
  }
  Resize();
}

// The name comes from the text box, so a typed name counts as much as a clicked design. Whether
// such a file exists is not checked here.
std::string frmWinImpExp::SelectedDesignPath() const {
  return PathInFolder(currentFolder_, txtFileName->text().toStdString());
}

// Runs the action with the design's full path, or shows a message and does not run it when the
// name is empty or only blanks. The flag chooses between two wordings of that message and has no
// other effect.
void frmWinImpExp::RequireDesignThen(bool withPropertiesText, const std::function<void(const std::string&)>& then) {
  if (rt::Trim(txtFileName->text().toStdString()).empty()) {
    if (withPropertiesText)
      forms::MsgBox("Sorry, you must select design first.  Please select a design and try again", forms::vbCritical,
                    "Please Select Design");
    else
      forms::MsgBox("Please select a design", forms::vbInformation, "Select Design");
    Toolbar1->setEnabled(true);
    return;
  }
  then(SelectedDesignPath());
}

PrintContext frmWinImpExp::CurrentPrintContext() const {
  // The values are in the order of the fields of PrintContext and must follow any change of that
  // order.
  return {File1.Path(), File1.ListCount(), txtFileName->text().toStdString(), CurrentUnit()};
}

void frmWinImpExp::Print(PrintType type) { ShowPrinterOptions(this, CurrentPrintContext(), type); }

void frmWinImpExp::OpenLogFile() {
  std::string log = rt::ResolveNoCase(Program().userDataFolder + "/vxlog.log");
  if (rt::FileExists(log)) ShellOpen(log);
  else forms::MsgBox("Log file not found", forms::vbInformation, "Not found");
}

void frmWinImpExp::ShowAbout() {
  frmAbout about(this);
  about.exec();
}

void frmWinImpExp::OpenHelp() { ShellOpen(kHelpPage); }

void frmWinImpExp::CheckForUpdates() {
  std::string version =
      std::to_string(forms::App().major) + std::to_string(forms::App().minor) + std::to_string(forms::App().revision);
  ShellOpen(std::string(kDownloadsHost) + "/embdownloads.asp?opt=2&Version=" + version);
}

void frmWinImpExp::ExitByMenu() {
  WriteLog("App closing via Menu, close");
  // Should a close event still arrive after this, closeEvent finds the flag set and skips its
  // whole storing block.
  closingStored_ = true;  // no placement is stored on this way out
  endProcess(0);
}

// The placement is stored and the database closed on the first close event only; a repeated one
// goes straight to accepting the event and ending the program. Width and height are stored in
// twips with the frame allowance included.
void frmWinImpExp::closeEvent(QCloseEvent* event) {
  if (!closingStored_) {
    closingStored_ = true;
    WriteLog("Query Unloading app");
    SaveOwnSetting("WinImportExport", "FormWidth", std::to_string(WindowWidthTwips()));
    SaveOwnSetting("WinImportExport", "FormHeight", std::to_string(WindowHeightTwips()));
    SaveOwnSetting("WinImportExport", "FormTop", std::to_string(forms::PixelsToTwips(y())));
    SaveOwnSetting("WinImportExport", "FormLeft", std::to_string(forms::PixelsToTwips(x())));
    CloseDatabase();
    WriteLog("Unloading app by cross");
  }
  event->accept();
  endProcess(0);
}

// Serves the widgets on which filters were installed while building. Returning true consumes the
// event; whatever is not handled goes on to the base class, such as a mouse press on picContainer,
// which only clears folderClicked_.
bool frmWinImpExp::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Picture3) {
    auto xOf = [event] { return forms::PixelsToTwips(static_cast<int>(static_cast<QMouseEvent*>(event)->position().x())); };
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) SplitterPress(xOf());
        return true;
      case QEvent::MouseMove:
        if (splitterDragging_) SplitterMove(xOf());
        return true;
      case QEvent::MouseButtonRelease:
        if (splitterDragging_) SplitterRelease();
        return true;
      default: break;
    }
  } else if (watched == VScroll1) {
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      DeleteFileFolder();
      return true;
    }
  } else if (watched == picContainer) {
    if (event->type() == QEvent::MouseButtonPress) folderClicked_ = false;
    if (event->type() == QEvent::Wheel) {
      auto* wheel = static_cast<QWheelEvent*>(event);
      // One notch of a usual wheel reports 120, so turning it up by one gives 1 step and moves the
      // start back by one SmallChange. The clamp holds the target within the scroll range, and at
      // either end nothing is reloaded.
      int steps = wheel->angleDelta().y() / 120;
      int target = std::clamp(VScroll1->Value() - steps * VScroll1->SmallChange(), VScroll1->Min(), VScroll1->Max());
      if (target != VScroll1->Value()) {
        long start = target;
        LoadDesigns(start);
      }
      return true;
    }
  } else if (watched->objectName() == "Label1_3" && event->type() == QEvent::MouseButtonRelease) {
    ShellOpen(kHomePage);
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void frmWinImpExp::SplitterPress(int x) {
  SplitterGrabX = x;
  splitterDragging_ = true;
  Picture3->setStyleSheet("background: black;");
}

// x is measured from the splitter itself, which moves along with the drag. Grabbed at 30 with its
// left at 3400, a pointer at 230 gives 3400 - 30 + 230 = 3600; after the move the pointer is at 30
// again and the position holds. A position outside the limits is ignored, so the splitter stays
// where it last was. The frames beside it follow only on release.
void frmWinImpExp::SplitterMove(int x) {
  int left = Picture3->property("leftTwips").isValid() ? Picture3->property("leftTwips").toInt() : kDefaultSplitterLeft;
  int newLeft = left - SplitterGrabX + x;
  if (newLeft < kMinSplitter || newLeft > kMaxSplitterDrag) return;
  Picture3->setProperty("leftTwips", newLeft);
  Picture3->move(TwipsToPixels(newLeft), Picture3->y());
}

// The position is written once, at the end of the drag, and Resize then fits the frames to it and
// starts the delayed reload.
void frmWinImpExp::SplitterRelease() {
  splitterDragging_ = false;
  Picture3->setStyleSheet("");
  int left = Picture3->property("leftTwips").isValid() ? Picture3->property("leftTwips").toInt() : kDefaultSplitterLeft;
  SaveOwnSetting("WinImportExport", "BrowserPosition", std::to_string(left));
  Resize();
}

}  // namespace hoopview
