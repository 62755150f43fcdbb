#pragma once
// "Design Notes": the notes of one design and the four texts kept for each of
// its colours, edited in a cell editor laid over the colour table and stored
// in the design's information file by "Save && Close".
#include <QDialog>
#include <QPlainTextEdit>
#include <string>

#include "DesignInformationFrame.h"

class CHoopthumbCtrl;
class QLineEdit;
class QPushButton;

namespace forms {
class FlexGrid;
}

namespace hoopview {

// A multi-line box that takes at most `maxLength` characters from the
// keyboard and the clipboard; a longer text the program puts in is kept whole.
class NotesTextBox : public QPlainTextEdit {
 public:
  explicit NotesTextBox(int maxLength, QWidget* parent = nullptr);
  int MaxLength() const { return maxLength_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  int Room() const;
  int maxLength_;
};

class FormDesignNotes : public QDialog {
 public:
  FormDesignNotes(QWidget* owner, const std::string& designPath, Unit unit);
  ~FormDesignNotes() override;

  void Load();

  CHoopthumbCtrl* VorlaEmbThumbnailDesignNotes = nullptr;
  QLineEdit* Text1[kFigureBoxes] = {};
  NotesTextBox* TextDesignNotes = nullptr;
  forms::FlexGrid* MSFlexGrid1 = nullptr;
  QLineEdit* Text2 = nullptr;  // the cell editor
  QPushButton* CommandSave = nullptr;
  QPushButton* CommandCancel = nullptr;
  int16_t EditRow = 0;
  int16_t EditCol = 0;

  // Handlers.
  void MSFlexGrid1_KeyPress(int keyAscii);
  void MSFlexGrid1_DblClick();
  void gridedit(int keyAscii);
  void Text2_KeyDown(int keyCode);
  void MSFlexGrid1_GotFocus();
  // Stores the notes and the colour texts and closes; a failure is shown and
  // the window stays open with the user's text.
  void CommandSave_Click();
  void SaveColourInfo();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  std::string designPath_;
  Unit unit_;
};

}  // namespace hoopview
