/*
 * Puts numbered cells, twips and 32-bit colours over Qt's table widget. Grid row 0 is the
 * horizontal header, so grid row n is table row n - 1, while columns have the same number in both.
 * Text and colour calls go through ItemAt, which checks the indexes and creates the item when
 * there is none. Typed characters, double clicks and focus reach the window through the callbacks
 * that are set.
 */
#include "FlexGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

#include "RuntimeError.h"
#include "Twips.h"

namespace forms {
namespace {

constexpr int kInvalidPropertyArrayIndex = 381;

// The lowest byte is red: 0x00FF8000 gives red 0, green 128, blue 255.
QColor ColourOf(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

uint32_t ValueOf(const QColor& c) {
  return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.blue()) << 16;
}

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setHighlightSections(false);
  setWordWrap(false);
  // The grid's own small font and rows, so the designed column widths hold their headers.
  QFont small = font();
  small.setPointSizeF(8.25);
  setFont(small);
  horizontalHeader()->setFont(small);
  // Measured after setFont, so a row holds a line of the small font even where 240 twips come out
  // lower.
  verticalHeader()->setDefaultSectionSize(std::max(TwipsToPixels(240), fontMetrics().height() + 4));
}

void FlexGrid::SetRows(long rows) {
  if (rows < 1) rt::Raise(rt::kInvalidPropertyValue);
  // The header is no table row: 5 rows here are 4 in the table, and 1 leaves only the header.
  setRowCount(static_cast<int>(rows - 1));
}

void FlexGrid::SetCols(long cols) {
  if (cols < 0) rt::Raise(rt::kInvalidPropertyValue);
  setColumnCount(static_cast<int>(cols));
}

void FlexGrid::Clear() {
  clearContents();
  // clearContents does not touch the header items, so each column gets an empty one and the table
  // deletes the old. The numbers of rows and columns stay.
  for (int c = 0; c < columnCount(); ++c) setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
}

QTableWidgetItem* FlexGrid::ItemAt(long row, long col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
    rt::Raise(kInvalidPropertyArrayIndex, "Subscript out of range");
  // Qt keeps no item for a cell that was never filled, so even a read may have to create one,
  // hence the const_cast. The table owns the new item.
  auto* self = const_cast<FlexGrid*>(this);
  int c = static_cast<int>(col);
  if (row == 0) {
    if (!horizontalHeaderItem(c)) self->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    return horizontalHeaderItem(c);
  }
  int r = static_cast<int>(row - 1);
  if (!item(r, c)) self->setItem(r, c, new QTableWidgetItem(QString()));
  return item(r, c);
}

std::string FlexGrid::TextMatrix(long row, long col) const { return ItemAt(row, col)->text().toStdString(); }

void FlexGrid::SetTextMatrix(long row, long col, const std::string& text) {
  ItemAt(row, col)->setText(QString::fromStdString(text));
}

int FlexGrid::ColWidth(long col) const {
  if (col < 0 || col >= Cols()) rt::Raise(kInvalidPropertyArrayIndex, "Subscript out of range");
  size_t c = static_cast<size_t>(col);
  int pixels = columnWidth(static_cast<int>(col));
  // A width set in twips reads back as set, not rounded through pixels.
  if (c < widthsSet_.size() && TwipsToPixels(widthsSet_[c]) == pixels) return widthsSet_[c];
  return PixelsToTwips(pixels);
}

void FlexGrid::SetColWidth(long col, int twips) {
  if (col < 0 || col >= Cols()) rt::Raise(kInvalidPropertyArrayIndex, "Subscript out of range");
  setColumnWidth(static_cast<int>(col), TwipsToPixels(twips));
  if (widthsSet_.size() <= static_cast<size_t>(col)) widthsSet_.resize(static_cast<size_t>(col) + 1, -1);
  widthsSet_[static_cast<size_t>(col)] = twips;
}

void FlexGrid::SetCellColours(long row, long col, uint32_t back, uint32_t fore) {
  QTableWidgetItem* cell = ItemAt(row, col);
  cell->setBackground(ColourOf(back));
  cell->setForeground(ColourOf(fore));
}

uint32_t FlexGrid::CellBackColour(long row, long col) const {
  // A cell with no background set has an empty brush, whose colour is black, so it reads as 0.
  return ValueOf(ItemAt(row, col)->background().color());
}

// Qt gives -1 when no cell is current; that reads as row 1 if there are data rows, otherwise 0.
long FlexGrid::Row() const { return currentRow() < 0 ? (rowCount() > 0 ? 1 : 0) : currentRow() + 1; }
long FlexGrid::Col() const { return currentColumn() < 0 ? 0 : currentColumn(); }

void FlexGrid::SetRow(long row) {
  if (row < 1 || row >= Rows()) rt::Raise(kInvalidPropertyArrayIndex, "Subscript out of range");
  setCurrentCell(static_cast<int>(row - 1), static_cast<int>(Col()));
}

void FlexGrid::SetCol(long col) {
  // Without data rows Row() is 0 and the table row would be -1, so there is no cell to make
  // current.
  if (col < 0 || col >= Cols() || rowCount() == 0) rt::Raise(kInvalidPropertyArrayIndex, "Subscript out of range");
  setCurrentCell(static_cast<int>(Row() - 1), static_cast<int>(col));
}

QRect FlexGrid::CurrentCellRect() const {
  if (rowCount() == 0 || columnCount() == 0) return {};
  // This position shifts as the grid scrolls, so an editor laid over the cell must be placed again
  // afterwards.
  QRect r = visualRect(model()->index(static_cast<int>(Row() - 1), static_cast<int>(Col())));
  // The view's rectangle is inside the viewport, below the header.
  return r.translated(viewport()->geometry().topLeft());
}

int FlexGrid::CellLeft() const { return PixelsToTwips(CurrentCellRect().left()); }
int FlexGrid::CellTop() const { return PixelsToTwips(CurrentCellRect().top()); }
int FlexGrid::CellWidth() const { return PixelsToTwips(CurrentCellRect().width()); }
int FlexGrid::CellHeight() const { return PixelsToTwips(CurrentCellRect().height()); }

void FlexGrid::keyPressEvent(QKeyEvent* event) {
  QString text = event->text();
  // Tab moves the focus on, as in every other control.
  bool character = !text.isEmpty() && text != "\t" && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  // Arrow keys carry no text and go on to the table, which moves the current cell. A character
  // handled here does not reach the table's own search by typing.
  if (character && onKeyPress) {
    onKeyPress(static_cast<int>(text.toUcs4().value(0)));
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableWidget::mouseDoubleClickEvent(event);
  if (onDblClick && rowCount() > 0) onDblClick();
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
  QTableWidget::focusInEvent(event);
  if (onGotFocus) onGotFocus();
}

}  // namespace forms
