// Design Properties, Design Notes and the cost window, driven headless over
// copies of a real design and a real cost database.
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>

#include "ColourGrid.h"
#include "ComboBox.h"
#include "Controls.h"
#include "CostFixture.h"
#include "CostGrid.h"
#include "DesignInfo.h"
#include "FlexGrid.h"
#include "FormCosts.h"
#include "FormDesignNotes.h"
#include "HoopthumbCtrl.h"
#include "Strings.h"
#include "Twips.h"
#include "frmChoosePrinter.h"
#include "frmDesignProperties.h"

namespace hoopview::testing_costs {
namespace {

namespace fs = std::filesystem;

class Windows : public CostFixture {
 protected:
  void SetUp() override {
    CostFixture::SetUp();
    ASSERT_TRUE(Open());
    // The main window normally loads this global text at its start; without it amounts would show
    // no currency here.
    CurrencyText() = GetCurrency();
    folder = scratch.Make("My Designs");
    // The capitals matter: the information file's name is lowered, so its path comes from
    // DesignInfoFileOf and not from adding an ending to this one.
    design = folder + "/Rose.DST";
    fs::copy_file(std::string(HOOP_SAMPLES_DIR) + "/random1-me.dst", design);
  }
  std::string Info(const std::string& key) { return ReadDesignInfo(key, design); }
  std::string InfoFileBytes() { return Bytes(DesignInfoFileOf(design)); }
  static void Key(QWidget* target, int key, const QString& text = {}) {
    // Sent straight to the widget and handled before the call returns, so neither focus nor a
    // running event loop is needed. There is a press but no release.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
  }

  std::string folder, design;
};

// --- Design Properties -----------------------------------------------------

TEST_F(Windows, PropertiesPriceTheChosenThreadAndAddOn) {
  // The ids are kept to compare with the codes the window stores. They are added before Load,
  // which fills the lists.
  int32_t thread = static_cast<int32_t>(*AddCostRow(CostTable::Threads, "Rayon 40", 1.5));
  int32_t addon = static_cast<int32_t>(*AddCostRow(CostTable::Addons, "Appliqu\xC3\xA9", 0.5));
  WriteDesignInfo("notes", "first<br>second", design);
  frmDesignProperties window(nullptr, design, Unit::Millimetres);
  window.Load();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(window.Text1[0]->text().toStdString(), "Rose.DST");
  EXPECT_EQ(window.Text1[1]->text().toLong(), window.VorlaEmbThumbnail1->Stitches());
  EXPECT_GT(window.VorlaEmbThumbnail1->Stitches(), 0);
  // The read-only view joins the lines with a comma and a blank instead of breaking them.
  EXPECT_EQ(window.TextDesignNotes->toPlainText().toStdString(), "first, second");
  // Before any choice rate and amount stay empty.
  EXPECT_TRUE(window.Text1[9]->text().isEmpty());
  EXPECT_TRUE(window.Text1[10]->text().isEmpty());

  window.ComboThreads->SetListIndex(window.ComboThreads->ListCount() - 1);  // "Rayon 40"
  // Choosing an entry stores its description and its id at once, with no save step.
  EXPECT_EQ(Info("thread"), "Rayon 40");
  EXPECT_EQ(Info("threadcode"), std::to_string(thread));
  // The design's own stitch count is replaced by a round one, so that the amount can be worked out
  // by hand. CalcRate reads it from this box.
  window.Text1[1]->setText("12500");
  window.CalcRate();
  EXPECT_EQ(window.Text1[9]->text().toStdString(), "\xC2\xA3" "1.50");  // the thread alone
  // Index 0 is the seeded row, so the one added row is at 1.
  window.ComboAddons->SetListIndex(1);
  EXPECT_EQ(Info("addoncode"), std::to_string(addon));
  // Put back before the second calculation, so that the amount rests on 12500 whatever the choice
  // did to the box.
  window.Text1[1]->setText("12500");
  window.CalcRate();
  // The rate is the sum of both costs, 1.50 + 0.50 = 2.00 per 1000 stitches, and the amount is
  // 2.00 * 12500 / 1000 = 25.00.
  EXPECT_EQ(window.Text1[9]->text().toStdString(), "\xC2\xA3" "2.00");
  EXPECT_EQ(window.Text1[10]->text().toStdString(), "\xC2\xA3" "25.00");
}

TEST_F(Windows, PropertiesPrintOffersTheDesignSheet) {
  frmDesignProperties window(nullptr, design, Unit::Millimetres);
  window.Load();
  bool designSheet = false;
  // The click below blocks in the print window, so the timer must be running first; it reads the
  // choice and closes the window from inside.
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* options = dynamic_cast<frmChoosePrinter*>(QApplication::activeModalWidget());
    // Still no print window: wait for the next tick.
    if (!options) return;
    poll.stop();
    // Read before the window is rejected, and carried out through the captured flag.
    designSheet = options->optPrintType[1]->isChecked();
    options->reject();
  });
  poll.start();
  window.Command2->click();
  EXPECT_TRUE(designSheet);
}

TEST_F(Windows, PropertiesChooseTheStoredDescriptionAgainWithItsCurrentId) {
  int64_t old = *AddCostRow(CostTable::Threads, "Polyester", 3);
  // The information file is written as an earlier choice would have left it, with both description
  // and id.
  WriteDesignInfo("thread", "Polyester", design);
  WriteDesignInfo("threadcode", std::to_string(old), design);
  WriteDesignInfo("addon", "Gone since", design);
  // The row is made again in the cost window: same description, new id.
  ASSERT_TRUE(DeleteCostRow(CostTable::Threads, old));
  // Deleted ids are not given out again, so the stored code now points at no row.
  int64_t now = *AddCostRow(CostTable::Threads, "Polyester", 3);
  frmDesignProperties window(nullptr, design, Unit::Millimetres);
  window.Load();
  EXPECT_EQ(window.ComboThreads->List(window.ComboThreads->ListIndex()), "Polyester");
  // The description decides which row is chosen, and Load then writes that row's present id over
  // the old one.
  EXPECT_EQ(Info("threadcode"), std::to_string(now));
  // A description no row bears any more: no choice, and the window opens.
  EXPECT_EQ(window.ComboAddons->ListIndex(), -1);
  // The stored text is left alone, so opening the window loses nothing even when its row is gone.
  EXPECT_EQ(Info("addon"), "Gone since");
  // The thread alone gives the rate; an add-on without a choice counts as 0.
  EXPECT_EQ(window.Text1[9]->text().toStdString(), "\xC2\xA3" "3.00");
  EXPECT_TRUE(messages.empty());
}

TEST_F(Windows, TheColourTableShowsHeadersWidthsAndBlackAsRedOne) {
  // A colour file that makes the first block black and the second blue.
  std::string rgb = std::string("\0\0\0\0", 4) + std::string("\0\0\xFF\0", 4);
  // Four bytes for each colour: red, green, blue and one more. The file has the design's base name
  // and lies beside it, which is how the control finds it.
  std::ofstream(folder + "/Rose.RGB", std::ios::binary) << rgb;
  // The number in the key is the colour's number, so this text belongs in the second data row.
  WriteDesignInfo("clrdesc2", "sky", design);
  CHoopthumbCtrl thumbnail;
  ASSERT_EQ(thumbnail.ShowDesign(design), 0);
  // The checks below read rows 1 and 2, which need two colours.
  ASSERT_GE(thumbnail.Colours(), 2);
  forms::FlexGrid grid;
  // With -1 the table lists every colour; the call at the end asks for one.
  FillColourGrid(grid, thumbnail, -1, design);
  EXPECT_EQ(grid.Rows(), thumbnail.Colours() + 1);
  const char* headers[] = {"Clr", "Clr No", "Stitches", "Clr Desc", "Basic Colour", "Tone", "Thread Code"};
  // Each header whole (its width, or more where the header needs it); the
  // description column gives up what the others took, so the table keeps its width.
  const int widths[] = {400, 700, 700, 1500, 1000, 700, 1000};
  // The room a header needs depends on the font of the machine, so it is measured and the widths
  // are checked as lower limits.
  QFontMetrics header(grid.horizontalHeader()->font());
  int total = 0;
  for (int c = 0; c < kColourGridColumns; ++c) {
    EXPECT_EQ(grid.TextMatrix(0, c), headers[c]);
    // The description column is left out because it may shrink. The designed widths add up to
    // 6000, so if Stitches needs 760 instead of 700, the description falls from 1500 to 1440.
    if (c != kClrDescColumn) EXPECT_GE(grid.ColWidth(c), widths[c]) << c;
    EXPECT_GE(grid.ColWidth(c), forms::PixelsToTwips(header.horizontalAdvance(headers[c]))) << headers[c];
    total += grid.ColWidth(c);
  }
  EXPECT_EQ(total, 6000) << "the table's designed width";
  // Black is stored as 1, the smallest red in this byte order, and not as 0.
  EXPECT_EQ(grid.CellBackColour(1, kClrColumn), 0x000001u);
  EXPECT_EQ(grid.CellBackColour(2, kClrColumn), 0xFF0000u);  // blue, as 0x00BBGGRR
  EXPECT_EQ(grid.TextMatrix(2, kClrNoColumn), "2");
  EXPECT_EQ(grid.TextMatrix(1, kStitchesColumn), std::to_string(thumbnail.StitchesPerColour(1)));
  EXPECT_EQ(grid.TextMatrix(2, kClrDescColumn), "sky");
  // Filling again replaces the earlier rows: the header and one colour remain.
  FillColourGrid(grid, thumbnail, 1, design);
  EXPECT_EQ(grid.Rows(), 2);
}

// --- Design Notes ----------------------------------------------------------

class Notes : public Windows {
 protected:
  void SetUp() override {
    Windows::SetUp();
    window = std::make_unique<FormDesignNotes>(nullptr, design, Unit::Millimetres);
    window->Load();
    window->show();
    // A borrowed pointer to a child of the window. A test that makes a new window must fetch it
    // again.
    grid = window->MSFlexGrid1;
    // The header and two colours at least, since the tests edit rows 1 and 2.
    ASSERT_GE(grid->Rows(), 3);
  }
  void TearDown() override {
    // The window goes before the base closes the database and drops the message handler.
    window.reset();
    Windows::TearDown();
  }
  void At(long row, long col) {
    // The handlers work on the current cell, so this must come before them.
    grid->SetRow(row);
    grid->SetCol(col);
  }
  std::unique_ptr<FormDesignNotes> window;
  forms::FlexGrid* grid = nullptr;
};

TEST_F(Notes, TypingReplacesACellAndADoubleClickKeepsItsText) {
  At(1, kToneColumn);
  // The typed letter replaces the old text and opens the editor, with the cursor behind it so that
  // typing goes on from there.
  window->MSFlexGrid1_KeyPress('d');
  ASSERT_TRUE(window->Text2->isVisible());
  EXPECT_EQ(window->Text2->text(), "d");
  EXPECT_EQ(window->Text2->cursorPosition(), 1);
  window->Text2->setText("dark");
  // 13 is Enter: the text moves into the cell and the editor hides.
  window->Text2_KeyDown(13);
  EXPECT_FALSE(window->Text2->isVisible());
  EXPECT_EQ(grid->TextMatrix(1, kToneColumn), "dark");

  // A double click starts from the cell's text instead, with the cursor at its end, position 4
  // after dark.
  window->MSFlexGrid1_DblClick();
  EXPECT_EQ(window->Text2->text(), "dark");
  EXPECT_EQ(window->Text2->cursorPosition(), 4);
  window->Text2->setText("dropped");
  // Escape closes the editor without touching the cell.
  window->Text2_KeyDown(27);  // Escape
  EXPECT_EQ(grid->TextMatrix(1, kToneColumn), "dark");

  // The colour, its number and its stitches are not edited.
  At(1, kStitchesColumn);
  // Read first, so that the key press can be shown to change nothing.
  std::string stitches = grid->TextMatrix(1, kStitchesColumn);
  window->MSFlexGrid1_KeyPress('9');
  EXPECT_FALSE(window->Text2->isVisible());
  EXPECT_EQ(grid->TextMatrix(1, kStitchesColumn), stitches);
}

TEST_F(Notes, UpAndDownCommitAndMoveInsideTheDataRows) {
  long last = grid->Rows() - 1;
  struct Move {
    long from;
    int key;
    long to;
  };
  // 38 is Up and 40 is Down. Row 0 is the header, so Up from row 1 stays there, and Down from the
  // last row stays as well.
  const Move moves[] = {{1, 38, 1}, {1, 40, 2}, {last, 40, last}, {last, 38, last - 1}};
  for (const Move& m : moves) {
    At(m.from, kClrDescColumn);
    // The letter depends on the starting row, so a text committed to the wrong row is noticed: row
    // 1 types b. The remainder keeps it between a and t.
    window->MSFlexGrid1_KeyPress('a' + static_cast<int>(m.from % 20));
    window->Text2_KeyDown(m.key);
    EXPECT_FALSE(window->Text2->isVisible());
    // The commit goes to the row the edit began in, even when the selection moves on or cannot
    // move.
    EXPECT_EQ(grid->TextMatrix(m.from, kClrDescColumn), std::string(1, static_cast<char>('a' + m.from % 20)));
    EXPECT_EQ(grid->Row(), m.to) << "from " << m.from << " key " << m.key;
  }
}

TEST_F(Notes, KeysTypedIntoTheOverlaidEditorReachIt) {
  At(2, kBasicColourColumn);
  // The first key goes to the grid, which opens the editor with it; the later ones go to the
  // editor. Real key events are used here, where the tests above call the handlers.
  Key(grid, Qt::Key_R, "r");
  ASSERT_TRUE(window->Text2->isVisible());
  Key(window->Text2, Qt::Key_E, "e");
  Key(window->Text2, Qt::Key_D, "d");
  Key(window->Text2, Qt::Key_Return, "\r");
  EXPECT_EQ(grid->TextMatrix(2, kBasicColourColumn), "red");
}

TEST_F(Notes, SaveKeepsTheOpenEditTheLineBreaksAndTheClearingRule) {
  WriteDesignInfo("tone1", "light", design);
  WriteDesignInfo("clrdesc2", "old", design);
  // The window from SetUp loaded before these keys were written, so a new one is made to read
  // them.
  window = std::make_unique<FormDesignNotes>(nullptr, design, Unit::Millimetres);
  window->Load();
  // The old grid went with the old window.
  grid = window->MSFlexGrid1;
  EXPECT_EQ(grid->TextMatrix(1, kToneColumn), "light");
  grid->SetTextMatrix(1, kToneColumn, "");          // emptied: the key is cleared
  grid->SetTextMatrix(1, kThreadCodeColumn, " 12 ");  // written as it stands
  window->TextDesignNotes->setPlainText("one\ntwo\n\nthree");
  At(2, kClrDescColumn);
  window->MSFlexGrid1_DblClick();
  window->Text2->setText("still open");
  // Saving first commits the editor that is still open, so its text reaches clrdesc2 without
  // Enter.
  window->CommandSave_Click();
  EXPECT_EQ(window->result(), QDialog::Accepted);
  EXPECT_EQ(Info("notes"), "one<br>two<br><br>three");
  EXPECT_EQ(Info("clrdesc2"), "still open");
  // Reading trims the blanks that the file itself keeps.
  EXPECT_EQ(Info("threadcode1"), "12");
  // The raw bytes are needed below: a read returns the same empty text for an empty key and for a
  // missing one, and it hides the blanks.
  std::string bytes = InfoFileBytes();
  // A key that held a value stays in the file with nothing after the equals sign.
  EXPECT_NE(bytes.find("\r\ntone1=\r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("threadcode1= 12 \r\n"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("tone2"), std::string::npos);  // never held a value: not written

  // Saving again with the cell still empty writes nothing for it; the cells
  // that hold text are written as they now read.
  window = std::make_unique<FormDesignNotes>(nullptr, design, Unit::Millimetres);
  // This load reads the thread code already trimmed, so the next save writes it without blanks.
  // That is the one difference allowed below.
  window->Load();
  EXPECT_EQ(window->TextDesignNotes->toPlainText(), "one\ntwo\n\nthree");
  window->CommandSave_Click();
  EXPECT_EQ(InfoFileBytes(), rt::Replace(bytes, "threadcode1= 12 ", "threadcode1=12"));
  frmDesignProperties properties(nullptr, design, Unit::Millimetres);
  properties.Load();
  // The empty line between two and three still counts as a part, so two separators stand side by
  // side.
  EXPECT_EQ(properties.TextDesignNotes->toPlainText(), "one, two, , three");
}

TEST_F(Notes, LongNotesSurviveOpeningAndSaving) {
  std::string notes;
  while (notes.size() < 2000) notes += "Thread change at the petals.<br>";
  // The repeated sentence is 32 characters with its mark, so 2000 is 62 of them and 16 more. The
  // cut falls inside the words and leaves no broken mark that could change on the way through.
  notes.resize(2000);
  WriteDesignInfo("notes", notes, design);
  window = std::make_unique<FormDesignNotes>(nullptr, design, Unit::Millimetres);
  window->Load();
  // Saved untouched: text longer than the box accepts from typing must come through the load and
  // the save whole.
  window->CommandSave_Click();
  EXPECT_EQ(Info("notes"), notes);
  // Typing cannot make notes longer than the box takes.
  window->TextDesignNotes->setPlainText(QString(1024, 'x'));
  // The cursor is put at the end, so a letter let through would make the length 1025.
  window->TextDesignNotes->moveCursor(QTextCursor::End);
  Key(window->TextDesignNotes, Qt::Key_Y, "y");
  EXPECT_EQ(window->TextDesignNotes->toPlainText().size(), 1024);
}

TEST_F(Notes, ACellTextCannotAddAKeyToTheFile) {
  // Pasted into the cell editor, a line break becomes a blank.
  At(1, kClrDescColumn);
  // A blank opens the editor but leaves no blank in front of the final text.
  window->MSFlexGrid1_KeyPress(32);
  // Inserted as a paste would be, through the line edit's own input handling.
  window->Text2->insert("blue\nthreadcode1=99");
  window->Text2_KeyDown(13);
  EXPECT_EQ(grid->TextMatrix(1, kClrDescColumn), "blue threadcode1=99");
  // Put there any other way, it is refused.
  grid->SetTextMatrix(1, kClrDescColumn, "blue\r\nthreadcode1=99");
  // The cell now holds a real line break, which the writing code refuses because the second half
  // would read as a key.
  window->CommandSave_Click();
  EXPECT_NE(window->result(), QDialog::Accepted);  // refused and shown; the window stays open
  EXPECT_EQ(messages.size(), 1u);
  // The second half of the text did not become an entry of its own.
  EXPECT_EQ(Info("threadcode1"), "");
}

TEST_F(Notes, CancelStoresNothing) {
  window->TextDesignNotes->setPlainText("not kept");
  window->CommandCancel->click();
  // SetUp copies just the design, so an information file here could only come from the cancelled
  // window.
  EXPECT_FALSE(fs::exists(DesignInfoFileOf(design)));
}

// --- Costs -----------------------------------------------------------------

class CostsWindow : public Windows {
 protected:
  void SetUp() override {
    Windows::SetUp();
    // Added before the window loads, because it reads both tables then.
    AddCostRow(CostTable::Threads, "metallic", 4.25);
    AddCostRow(CostTable::Threads, "Cotton", 1);
    window = std::make_unique<FormCosts>();
    window->Load();
    window->show();
  }
  void TearDown() override {
    // The grids and their models go while the database is still open.
    window.reset();
    Windows::TearDown();
  }
  std::unique_ptr<FormCosts> window;
};

TEST_F(CostsWindow, ShowsBothTablesAndTheCurrency) {
  CostTableModel& threads = *window->AdodcThreads;
  ASSERT_EQ(threads.rowCount(), 4);  // three rows and the row for a new one
  EXPECT_EQ(threads.data(threads.index(0, 0), Qt::DisplayRole).toString(), "<Not Set>");
  EXPECT_EQ(threads.data(threads.index(1, 0), Qt::DisplayRole).toString(), "Cotton");
  // Column 0 is the description and column 1 the cost.
  EXPECT_EQ(threads.data(threads.index(2, 1), Qt::DisplayRole).toString(), "4.25");
  EXPECT_EQ(threads.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Cost Per 1000 Stitches");
  // The seeded row and the empty row for a new entry.
  EXPECT_EQ(window->AdodcAddOns->rowCount(), 2);
  EXPECT_EQ(window->TextCurrency->text().toStdString(), "\xC2\xA3");
}

TEST_F(CostsWindow, TheNotSetRowIsProtectedInBothGrids) {
  for (CostGridView* grid : {window->DataGridThreads, window->DataGridAddOns}) {
    // Both grids report to the same panel, so it is emptied before each attempt; an old message
    // would otherwise pass for a new one.
    window->StatusBar1->SetPanelText(1, "");
    grid->setCurrentIndex(grid->model()->index(0, 0));
    Key(grid, Qt::Key_Shift);  // no text: no edit asked for
    EXPECT_EQ(window->StatusBar1->PanelText(1), "");
    Key(grid, Qt::Key_X, "x");
    EXPECT_EQ(window->StatusBar1->PanelText(1), "Cannot edit '<Not Set>' record !");
    window->StatusBar1->SetPanelText(1, "");
    // Opening the editor from code meets the same guard as a key press.
    grid->edit(grid->model()->index(0, 0));
    EXPECT_EQ(window->StatusBar1->PanelText(1), "Cannot edit '<Not Set>' record !");
    // The model refuses as well, so the row stays protected from a change that does not come
    // through the view.
    EXPECT_FALSE(grid->Model()->setData(grid->model()->index(0, 0), "Renamed", Qt::EditRole));
    grid->selectRow(0);
    Key(grid, Qt::Key_Delete);
    EXPECT_EQ(window->StatusBar1->PanelText(1), "Cannot delete '<Not Set>' record !");
    EXPECT_EQ(grid->Model()->Rows().at(0).description, "<Not Set>");
  }
  // The grids show their own copy of the rows, so the table is read too.
  EXPECT_EQ(ReadCostRows(CostTable::Addons)->at(0).description, "<Not Set>");
}

TEST_F(CostsWindow, RowsAreAddedEditedAndDeletedInTheDatabase) {
  CostTableModel& addons = *window->AdodcAddOns;
  // With one stored row, index 1 is the empty last row. Writing its description inserts a record,
  // and a fresh empty row follows: 2 rows become 3.
  ASSERT_TRUE(addons.setData(addons.index(1, 0), "Sequins", Qt::EditRole));  // the new row
  EXPECT_EQ(addons.rowCount(), 3);
  // The same row is now a stored one, so this changes it instead of adding another.
  ASSERT_TRUE(addons.setData(addons.index(1, 1), "0.75", Qt::EditRole));
  // Text that is no number leaves the stored 0.75 as it was.
  EXPECT_FALSE(addons.setData(addons.index(1, 1), "cheap", Qt::EditRole));  // refused without a box
  EXPECT_TRUE(messages.empty());
  std::vector<CostRow> rows = *ReadCostRows(CostTable::Addons);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].description, "Sequins");
  EXPECT_DOUBLE_EQ(rows[1].cost, 0.75);

  // Delete works on the selected row, so it is selected first.
  window->DataGridAddOns->selectRow(1);
  Key(window->DataGridAddOns, Qt::Key_Delete);
  EXPECT_EQ(ReadCostRows(CostTable::Addons)->size(), 1u);
  EXPECT_EQ(addons.rowCount(), 2);
}

TEST_F(CostsWindow, SavingTheCurrencyChangesItEverywhere) {
  // Saving has to make the missing row again, as in the database tests, but this time from the
  // button.
  ASSERT_TRUE(RunQuery("DELETE FROM system"));
  window->TextCurrency->setText("\xE2\x82\xAC");
  window->CommandSave->click();
  // The save updates the program's global text, which amounts use, as well as the table; setting
  // just one would let them differ until the next start.
  EXPECT_EQ(CurrencyText(), "\xE2\x82\xAC");
  EXPECT_EQ(GetCurrency(), "\xE2\x82\xAC");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace hoopview::testing_costs
