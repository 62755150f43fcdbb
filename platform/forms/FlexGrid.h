#pragma once
// A flex grid as the windows use it: a table of text cells numbered from 0,
// where row 0 is the fixed header row (shown as the table's header) and rows
// 1 .. Rows - 1 hold the data; column widths in twips; a current cell that
// the arrow keys and clicks move; cells a program may colour. The grid never
// edits a cell itself: a window lays its own editor over the current cell.
#include <QTableWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace forms {

class FlexGrid : public QTableWidget {
 public:
  explicit FlexGrid(QWidget* parent = nullptr);

  long Rows() const { return rowCount() + 1; }  // the header row counts
  void SetRows(long rows);                      // at least 1
  long Cols() const { return columnCount(); }
  void SetCols(long cols);
  long FixedRows() const { return 1; }
  void Clear();  // every cell's text and colour, the header's too

  // Raise 381 outside the grid.
  std::string TextMatrix(long row, long col) const;
  void SetTextMatrix(long row, long col, const std::string& text);
  int ColWidth(long col) const;  // twips
  void SetColWidth(long col, int twips);
  void SetCellColours(long row, long col, uint32_t back, uint32_t fore);  // 0x00BBGGRR
  uint32_t CellBackColour(long row, long col) const;

  // The current cell; the row is 0 only in a grid without data rows.
  long Row() const;
  long Col() const;
  void SetRow(long row);  // raises 381 outside the data rows
  void SetCol(long col);
  // The current cell's rectangle in twips, relative to the grid's top left.
  int CellLeft() const;
  int CellTop() const;
  int CellWidth() const;
  int CellHeight() const;

  // A typed character (its code; Enter 13, Backspace 8, Escape 27 included),
  // a double click on a data cell, and the focus coming to the grid.
  std::function<void(int keyAscii)> onKeyPress;
  std::function<void()> onDblClick;
  std::function<void()> onGotFocus;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  QTableWidgetItem* ItemAt(long row, long col) const;  // raises 381 outside the grid
  QRect CurrentCellRect() const;
  std::vector<int> widthsSet_;  // twips as set, while the column keeps that width
};

}  // namespace forms
