/*
 * Runs the dialog that edits a design's notes and the texts of its colours. The constructor builds
 * the widgets and Load fills them. A key or double click on the table goes through gridedit, which
 * lays Text2 over the current cell; EditRow and EditCol remember that cell until
 * MSFlexGrid1_GotFocus writes the text back to the table. Edits stay in the widgets until
 * CommandSave_Click passes them to the information file.
 */
#include "FormDesignNotes.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "ColourGrid.h"
#include "Controls.h"
#include "DesignInfo.h"
#include "Dialogs.h"
#include "FileSystem.h"
#include "FlexGrid.h"
#include "HoopthumbCtrl.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "Twips.h"

namespace hoopview {
namespace {

const std::string kCompanyTitle = "Vorla Consultancy";
constexpr int kNotesMaxLength = 1024;
constexpr int kFirstEditableColumn = kClrDescColumn;
constexpr int kKeyEscape = 27, kKeyEnter = 13, kKeyUp = 38, kKeyDown = 40, kBlank = 32;
constexpr uint32_t kWhite = 0xFFFFFF;

// The notes as the box holds them, with the box's own line and paragraph
// separators turned into line breaks.
std::string NotesOf(const QPlainTextEdit& box) {
  QString text = box.toPlainText();
  text.replace(QChar::LineSeparator, '\n').replace(QChar::ParagraphSeparator, '\n');
  return text.toStdString();
}

// Returns 0 for a key that the cell editor handles by itself; eventFilter lets such a key through.
int KeyCodeOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Down: return kKeyDown;
    default: return 0;
  }
}

}  // namespace

NotesTextBox::NotesTextBox(int maxLength, QWidget* parent) : QPlainTextEdit(parent), maxLength_(maxLength) {}

// Selected text counts as free because typing or pasting replaces it: with a limit of 1024, 1020
// characters held and 10 of them selected, there is room for 14. The result stops at 0 even when
// the program has put in a longer text, since QString::left takes a negative count as the whole
// string.
int NotesTextBox::Room() const {
  int length = static_cast<int>(toPlainText().size()) - static_cast<int>(textCursor().selectedText().size());
  return std::max(0, maxLength_ - length);
}

void NotesTextBox::keyPressEvent(QKeyEvent* event) {
  // A full box refuses just the keys that add text, so Backspace, Delete, the arrows and copying
  // still work. Return is tested by its key code because its text is a control character, not a
  // printable one.
  bool adds = !event->text().isEmpty() && event->text().at(0).isPrint();
  bool newLine = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if ((adds || newLine) && Room() < 1) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Pasted and dropped content both arrive here. Only its plain text is used, and what exceeds the
// room is cut from the end.
void NotesTextBox::insertFromMimeData(const QMimeData* source) {
  if (!source->hasText()) return;
  insertPlainText(source->text().left(Room()));
}

FormDesignNotes::FormDesignNotes(QWidget* owner, const std::string& designPath, Unit unit)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), designPath_(designPath), unit_(unit) {
  setModal(true);
  BuildControls();
}

FormDesignNotes::~FormDesignNotes() = default;

void FormDesignNotes::BuildControls() {
  auto* layout = new QHBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog
  auto* left = new QVBoxLayout;
  left->addWidget(forms::PlainLabel("Design thumbnail", this));
  VorlaEmbThumbnailDesignNotes = new CHoopthumbCtrl(this);
  VorlaEmbThumbnailDesignNotes->setFixedSize(forms::TwipsToPixels(3600), forms::TwipsToPixels(3600));
  left->addWidget(VorlaEmbThumbnailDesignNotes);
  DesignInformationFrame info = BuildDesignInformationFrame(this);
  std::copy(std::begin(info.boxes), std::end(info.boxes), Text1);
  left->addWidget(info.frame);
  left->addStretch(1);
  layout->addLayout(left);

  auto* right = new QVBoxLayout;
  right->addWidget(forms::PlainLabel("Design Notes (Max chars 1000)", this));
  TextDesignNotes = new NotesTextBox(kNotesMaxLength, this);
  TextDesignNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TextDesignNotes->setFixedHeight(forms::TwipsToPixels(1800));
  right->addWidget(TextDesignNotes);
  right->addWidget(forms::PlainLabel("Colour Data - (Choose a cell and type to edit)", this));
  MSFlexGrid1 = new forms::FlexGrid(this);
  MSFlexGrid1->setMinimumSize(forms::TwipsToPixels(6400), forms::TwipsToPixels(4200));
  MSFlexGrid1->onKeyPress = [this](int key) { MSFlexGrid1_KeyPress(key); };
  MSFlexGrid1->onDblClick = [this] { MSFlexGrid1_DblClick(); };
  MSFlexGrid1->onGotFocus = [this] { MSFlexGrid1_GotFocus(); };
  right->addWidget(MSFlexGrid1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  CommandSave = new QPushButton("Save && Close", this);  // shows one "&"
  CommandCancel = new QPushButton("Cancel", this);
  // Keeps Enter in another field of the dialog from clicking Save or Cancel.
  CommandSave->setAutoDefault(false);
  CommandCancel->setAutoDefault(false);
  connect(CommandSave, &QPushButton::clicked, this, [this] { CommandSave_Click(); });
  connect(CommandCancel, &QPushButton::clicked, this, [this] { reject(); });
  buttons->addWidget(CommandSave);
  buttons->addWidget(CommandCancel);
  right->addLayout(buttons);
  layout->addLayout(right, 1);

  // The cell editor floats over the table, outside the layout.
  Text2 = new QLineEdit(this);
  Text2->setFont(MSFlexGrid1->font());
  Text2->hide();
  // The filter gets the editor's keys before the line edit and the dialog do. Without it Escape
  // would close the whole dialog instead of just the editor.
  Text2->installEventFilter(this);
}

void FormDesignNotes::Load() {
  try {
    TextDesignNotes->setPlainText(QString::fromStdString(ShownDesignNotes(designPath_, "\n")));
    // A file that was not read cannot be saved over without losing what it holds.
    bool unread = !DesignInfoProblem(designPath_).empty();
    // In that case the box holds the problem message in brackets, not notes, so it must be neither
    // edited nor stored.
    TextDesignNotes->setReadOnly(unread);
    CommandSave->setEnabled(!unread);
    std::string name = rt::NameOf(designPath_);
    setWindowTitle(QString::fromStdString("Design notes for: " + name));
    VorlaEmbThumbnailDesignNotes->SetBackColor(kWhite);
    VorlaEmbThumbnailDesignNotes->SetDrawMode(1);
    VorlaEmbThumbnailDesignNotes->SetBorderSize(0);
    // The design has to be loaded before the next two calls, which take the figures and the
    // colours from this control. If loading raises an error, both are skipped and the message box
    // below reports it.
    VorlaEmbThumbnailDesignNotes->ShowDesign(designPath_);
    ShowDesignFigures(Text1, *VorlaEmbThumbnailDesignNotes, name, unit_);
    FillColourGrid(*MSFlexGrid1, *VorlaEmbThumbnailDesignNotes, -1, designPath_);
    QApplication::processEvents();
  } catch (const rt::RuntimeError& e) {
    forms::MsgBox(e.description(), forms::vbCritical, kCompanyTitle + " - Error");
    forms::SetBusyPointer(false);
  }
}

void FormDesignNotes::MSFlexGrid1_KeyPress(int keyAscii) {
  // The cell is noted when editing starts because the current cell may have moved, for instance by
  // a click elsewhere, before the text is written back.
  EditCol = static_cast<int16_t>(MSFlexGrid1->Col());
  EditRow = static_cast<int16_t>(MSFlexGrid1->Row());
  gridedit(keyAscii);
}

// A blank makes gridedit open the cell with the text it already holds.
void FormDesignNotes::MSFlexGrid1_DblClick() { MSFlexGrid1_KeyPress(kBlank); }

void FormDesignNotes::gridedit(int keyAscii) {
  // There is nothing to edit in the columns before the first editable one, or in a table that has
  // only fixed rows.
  if (MSFlexGrid1->Col() < kFirstEditableColumn || MSFlexGrid1->Rows() <= MSFlexGrid1->FixedRows()) return;
  // The cell's place is measured inside the table, but Text2 is a child of the dialog, so the
  // table's own origin in the dialog is added.
  QPoint gridOrigin = MSFlexGrid1->mapTo(this, QPoint(0, 0));
  Text2->setGeometry(gridOrigin.x() + forms::TwipsToPixels(MSFlexGrid1->CellLeft()),
                     gridOrigin.y() + forms::TwipsToPixels(MSFlexGrid1->CellTop()),
                     forms::TwipsToPixels(MSFlexGrid1->CellWidth()), forms::TwipsToPixels(MSFlexGrid1->CellHeight()));
  Text2->show();
  Text2->raise();
  Text2->setFocus();
  // A typed character replaces the cell's text, while codes 0 to 32 keep it: "A" (65) starts a new
  // text with that letter, Enter (13) or a blank (32) opens the old one.
  if (keyAscii < 0 || keyAscii > kBlank) {
    char32_t typed = static_cast<char32_t>(keyAscii);
    Text2->setText(QString::fromUcs4(&typed, 1));
  } else {
    Text2->setText(QString::fromStdString(MSFlexGrid1->TextMatrix(MSFlexGrid1->Row(), MSFlexGrid1->Col())));
  }
  // With the cursor at the end, the next character typed follows the one that opened the editor.
  Text2->setCursorPosition(static_cast<int>(Text2->text().size()));
}

void FormDesignNotes::MSFlexGrid1_GotFocus() {
  // A hidden editor means that no edit is open, so a second call does nothing. Callers can
  // therefore call this right after setFocus, whether or not the focus event has already run it.
  if (Text2->isHidden()) return;
  // A cell holds one line: a pasted line break becomes a blank.
  QString text = Text2->text();
  // CR LF is replaced first so that it gives one blank, not two: "a\r\nb" becomes "a b".
  text.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
  MSFlexGrid1->SetTextMatrix(EditRow, EditCol, text.toStdString());
  Text2->hide();
}

void FormDesignNotes::Text2_KeyDown(int keyCode) {
  switch (keyCode) {
    case kKeyEscape:
      // Hiding comes before the focus change to drop the edit: when the table then gets the focus,
      // MSFlexGrid1_GotFocus finds the editor hidden and writes nothing.
      Text2->hide();
      MSFlexGrid1->setFocus();
      break;
    case kKeyEnter:
      MSFlexGrid1->setFocus();
      MSFlexGrid1_GotFocus();  // a window without the focus hears no focus event
      break;
    case kKeyDown:
      MSFlexGrid1->setFocus();
      // The text is written back before the row changes, as with Enter.
      MSFlexGrid1_GotFocus();
      QApplication::processEvents();
      // Rows count from 0, so with 5 rows the move down ends at row 4.
      if (MSFlexGrid1->Row() < MSFlexGrid1->Rows() - 1) MSFlexGrid1->SetRow(MSFlexGrid1->Row() + 1);
      break;
    case kKeyUp:
      MSFlexGrid1->setFocus();
      MSFlexGrid1_GotFocus();
      QApplication::processEvents();
      // The fixed rows are never entered: with one fixed row, the move up ends at row 1.
      if (MSFlexGrid1->Row() > MSFlexGrid1->FixedRows()) MSFlexGrid1->SetRow(MSFlexGrid1->Row() - 1);
      break;
    default: break;
  }
}

bool FormDesignNotes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text2 && event->type() == QEvent::KeyPress) {
    int code = KeyCodeOf(static_cast<QKeyEvent*>(event)->key());
    if (code != 0) {
      Text2_KeyDown(code);
      // Returning true ends the event here, so neither the line edit nor the dialog acts on the
      // same key again.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void FormDesignNotes::CommandSave_Click() {
  // An edit still open in the cell editor is the user's latest text: keep it.
  MSFlexGrid1_GotFocus();
  try {
    // The line breaks must be converted first, since WriteDesignInfo raises an error for a value
    // that holds one. An error from either call skips accept(), and keys written before it stay
    // stored.
    WriteDesignInfo("notes", NotesToStored(NotesOf(*TextDesignNotes)), designPath_);
    SaveColourInfo();
  } catch (const rt::RuntimeError& e) {
    forms::MsgBox("The notes of '" + rt::NameOf(designPath_) + "' could not be saved: " + e.description(),
                  forms::vbCritical, kCompanyTitle + " - Error");
    return;
  }
  accept();
}

void FormDesignNotes::SaveColourInfo() {
  int colours = VorlaEmbThumbnailDesignNotes->Colours();
  // Row i belongs to colour i, so the loop starts at 1 and leaves out row 0. The second condition
  // keeps it inside the table when there are fewer rows than colours.
  for (int i = 1; i <= colours && i < MSFlexGrid1->Rows(); ++i) {
    for (int column = kClrDescColumn; column <= kThreadCodeColumn; ++column) {
      std::string key = ColourInfoKey(column, i);
      std::string text = MSFlexGrid1->TextMatrix(i, column);
      // A blank cell is written only where the file already holds a value, so colours without
      // texts add no empty keys. A cell cleared over a stored "Red" stores "", while one that was
      // empty all along writes nothing.
      if (!rt::Trim(text).empty())
        WriteDesignInfo(key, text, designPath_);
      else if (!ReadDesignInfo(key, designPath_).empty())
        WriteDesignInfo(key, "", designPath_);  // the user emptied it
    }
  }
}

}  // namespace hoopview
