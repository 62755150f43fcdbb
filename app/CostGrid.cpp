/*
 * Puts an editable grid over one cost table. The model holds a copy of the rows and shows one
 * more, empty, row after them, whose index equals the number of stored rows. An edit reaches
 * setData, which writes to the database first and changes the copy only when that succeeded;
 * DeleteRow works the same way. The view adds the keyboard's Delete and the status texts for
 * refused actions. Refresh must run once before stored rows appear.
 */
#include "CostGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <cmath>
#include <set>

namespace hoopview {
namespace {

constexpr int kDescriptionColumn = 0;
constexpr int kCostColumn = 1;

// Also the text an editor starts with, so CostOf must be able to read it back in the same locale.
QString CostText(double cost) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);  // "0.00"
  return locale.toString(cost, 'f', 2);
}

std::optional<double> CostOf(const QVariant& value) {
  if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int) return value.toDouble();
  QString text = value.toString().trimmed();
  bool ok = false;
  // The user's locale goes first, then the plain C form. In a German locale "1234,56" is read by
  // the first and "1234.56" by the second, but "1.234" already succeeds in the first, as 1234.
  double cost = QLocale().toDouble(text, &ok);
  if (!ok) cost = QLocale::c().toDouble(text, &ok);
  // Qt also reads "inf" and "nan" as numbers; these are refused here.
  if (!ok || !std::isfinite(cost)) return std::nullopt;
  return cost;
}

}  // namespace

CostTableModel::CostTableModel(CostTable table, QObject* parent) : QAbstractTableModel(parent), table_(table) {}

bool CostTableModel::Refresh() {
  std::optional<std::vector<CostRow>> rows = ReadCostRows(table_);
  beginResetModel();
  // A failed read empties the grid down to the new row instead of leaving old rows on show.
  rows_ = rows ? std::move(*rows) : std::vector<CostRow>{};
  endResetModel();
  return rows.has_value();
}

// The range test comes first, so the new row and a header's -1 give false without touching rows_.
bool CostTableModel::IsNotSetRow(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) && rows_[static_cast<size_t>(row)].description == kNotSet;
}

int CostTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size()) + 1;
}

int CostTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant CostTableModel::data(const QModelIndex& index, int role) const {
  // The new row has no entry in rows_, so it must be turned away before the lookup below.
  if (!index.isValid() || IsNewRow(index.row())) return {};
  const CostRow& row = rows_[static_cast<size_t>(index.row())];
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    if (index.column() == kDescriptionColumn) return QString::fromStdString(row.description);
    return CostText(row.cost);
  }
  if (role == Qt::TextAlignmentRole && index.column() == kCostColumn)
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  return {};
}

QVariant CostTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section == kDescriptionColumn ? "Description" : "Cost Per 1000 Stitches";
  return IsNewRow(section) ? QVariant("*") : QVariant();
}

Qt::ItemFlags CostTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags base = QAbstractTableModel::flags(index);
  // The placeholder can still be selected, just not edited.
  if (!index.isValid() || IsNotSetRow(index.row())) return base;
  return base | Qt::ItemIsEditable;
}

bool CostTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || IsNotSetRow(index.row())) return false;
  // Works on a copy, so a refused value or failed statement leaves the shown row as it was. On the
  // new row either column may be typed first; the other is stored as an empty description or a
  // cost of 0.
  CostRow changed = IsNewRow(index.row()) ? CostRow{} : rows_[static_cast<size_t>(index.row())];
  if (index.column() == kDescriptionColumn) {
    changed.description = value.toString().toStdString();
  } else {
    std::optional<double> cost = CostOf(value);
    if (!cost) return false;
    changed.cost = *cost;
  }
  if (IsNewRow(index.row())) {
    std::optional<int64_t> id = AddCostRow(table_, changed.description, changed.cost);
    if (!id) return false;
    changed.id = *id;
    // With three stored rows, index 3 was the empty row: it now shows the new entry, and index 4
    // is announced as the next empty one. The entry stays at the end until Refresh sorts the rows
    // again.
    int at = static_cast<int>(rows_.size());
    // The new row takes the place of the empty one, and a new empty one follows.
    rows_.push_back(changed);
    emit dataChanged(this->index(at, 0), this->index(at, 1));
    beginInsertRows({}, at + 1, at + 1);
    endInsertRows();
    return true;
  }
  if (!UpdateCostRow(table_, changed)) return false;
  rows_[static_cast<size_t>(index.row())] = changed;
  emit dataChanged(index, index);
  return true;
}

bool CostTableModel::DeleteRow(int row) {
  if (IsNotSetRow(row) || row < 0 || IsNewRow(row) || row > static_cast<int>(rows_.size())) return false;
  // The database decides first; the row leaves the grid only when exactly one stored row was
  // deleted.
  if (!DeleteCostRow(table_, rows_[static_cast<size_t>(row)].id)) return false;
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
  return true;
}

CostGridView::CostGridView(CostTableModel* model, QWidget* parent) : QTableView(parent), model_(model) {
  setModel(model);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  horizontalHeader()->setStretchLastSection(true);
  setColumnWidth(kDescriptionColumn, 190);
  setMinimumWidth(190 + horizontalHeader()->fontMetrics().horizontalAdvance("Cost Per 1000 Stitches") + 60);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

bool CostGridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // Only the start of an edit asks; committing and closing go through.
  bool starting = trigger != QAbstractItemView::NoEditTriggers && state() != QAbstractItemView::EditingState;
  if (trigger == QAbstractItemView::AnyKeyPressed)  // a modifier alone or a key without text starts nothing
    starting = starting && event && event->type() == QEvent::KeyPress &&
               !static_cast<QKeyEvent*>(event)->text().isEmpty();
  // The model's flags already forbid this edit; the check is here to say why. Testing editTriggers
  // keeps a click that would not start an edit from showing the message.
  if (starting && model_->IsNotSetRow(index.row()) && (editTriggers() & trigger)) {
    if (onStatus) onStatus("Cannot edit '<Not Set>' record !");
    return false;
  }
  return QTableView::edit(index, trigger, event);
}

void CostGridView::DeleteSelectedRows() {
  // Descending order, because each deletion moves the rows below it up. With rows 2 and 5
  // selected, 5 goes first and 2 keeps its index; the other way round, 5 would have become 4.
  std::set<int, std::greater<int>> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.insert(index.row());
  for (int row : rows) {
    if (model_->IsNotSetRow(row)) {
      if (onStatus) onStatus("Cannot delete '<Not Set>' record !");
      continue;
    }
    model_->DeleteRow(row);
  }
}

void CostGridView::keyPressEvent(QKeyEvent* event) {
  // While a cell editor is open, Delete belongs to the text being typed and must not remove rows.
  if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
    DeleteSelectedRows();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace hoopview
