/*
 * Builds a group box of labelled read-only boxes and fills them from a thumbnail control.
 * BuildDesignInformationFrame makes its rows through AddInformationRow, which callers can use
 * again for rows of their own. The labels and the texts in ShowDesignFigures are matched by index
 * alone, so a change to the order of one needs the same change in the other.
 */
#include "DesignInformationFrame.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "Controls.h"
#include "HoopthumbCtrl.h"

namespace hoopview {
namespace {

// "Sticthes" is spelt as the window has always shown it.
const char* const kFigureLabels[kFigureBoxes] = {"Design Name", "Sticthes", "Colours", "Width", "Height",
                                                 "Left",        "Right",    "Top",     "Bottom"};

}  // namespace

QLineEdit* AddInformationRow(DesignInformationFrame& frame, int row, const char* label) {
  frame.layout->addWidget(forms::PlainLabel(label, frame.frame), row, 0);
  auto* box = new QLineEdit(frame.frame);
  box->setReadOnly(true);
  frame.layout->addWidget(box, row, 1);
  return box;
}

DesignInformationFrame BuildDesignInformationFrame(QWidget* parent) {
  DesignInformationFrame f;
  f.frame = new QGroupBox("Design Information", parent);
  f.layout = new QGridLayout(f.frame);
  for (int i = 0; i < kFigureBoxes; ++i) {
    f.boxes[i] = AddInformationRow(f, i, kFigureLabels[i]);
    f.boxes[i]->setObjectName(QString("Text1_%1").arg(i));
  }
  return f;
}

void ShowDesignFigures(QLineEdit* const* boxes, CHoopthumbCtrl& t, const std::string& fileName, Unit unit) {
  const std::string texts[kFigureBoxes] = {
      fileName,
      std::to_string(t.Stitches()),
      std::to_string(t.Colours()),
      FigureText(t.DesignWidth(), unit),
      FigureText(t.DesignHeight(), unit),
      FigureText(t.MinX(), unit),
      FigureText(t.MaxX(), unit),
      FigureText(t.MinY(), unit),
      FigureText(t.MaxY(), unit),
  };
  for (int i = 0; i < kFigureBoxes; ++i) {
    boxes[i]->setText(QString::fromStdString(texts[i]));
    // setText leaves the cursor at the end; moving it to the start shows the beginning of a text
    // too long for the box.
    boxes[i]->setCursorPosition(0);
  }
}

}  // namespace hoopview
