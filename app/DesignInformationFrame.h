#pragma once
// The "Design Information" frame that Design Properties and Design Notes
// share: locked boxes Text1(0) to Text1(8) under their labels, filled with
// the figures of the design a thumbnail control has loaded.
#include <string>

#include "GridLayout.h"

class CHoopthumbCtrl;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace hoopview {

constexpr int kFigureBoxes = 9;  // name, stitches, colours, width, height, left, right, top, bottom

struct DesignInformationFrame {
  QGroupBox* frame = nullptr;
  QGridLayout* layout = nullptr;  // rows 0 .. 8 hold the figures; callers add more below
  QLineEdit* boxes[kFigureBoxes] = {};
};

DesignInformationFrame BuildDesignInformationFrame(QWidget* parent);
// A locked box and its label on `row` of the frame.
QLineEdit* AddInformationRow(DesignInformationFrame& frame, int row, const char* label);
void ShowDesignFigures(QLineEdit* const* boxes, CHoopthumbCtrl& thumbnail, const std::string& fileName, Unit unit);

}  // namespace hoopview
