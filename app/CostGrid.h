#pragma once
// A grid over one cost table, as the cost window edits it: the rows in order
// of description without case, then an empty row where typing adds a new
// one; the "<Not Set>" row can be neither edited nor deleted. Every change
// goes to the database at once.
#include <QAbstractTableModel>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

#include "CostDatabase.h"

namespace hoopview {

class CostTableModel : public QAbstractTableModel {
 public:
  explicit CostTableModel(CostTable table, QObject* parent = nullptr);

  // Reads the rows again; false when the statement failed (shown).
  bool Refresh();
  CostTable Table() const { return table_; }
  const std::vector<CostRow>& Rows() const { return rows_; }
  bool IsNotSetRow(int row) const;
  bool IsNewRow(int row) const { return row == static_cast<int>(rows_.size()); }
  // Deletes a stored row; false for the "<Not Set>" row, the new row or a failure.
  bool DeleteRow(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A cost that is not a number is refused without a message.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 private:
  CostTable table_;
  std::vector<CostRow> rows_;
};

class CostGridView : public QTableView {
 public:
  explicit CostGridView(CostTableModel* model, QWidget* parent = nullptr);
  CostTableModel* Model() const { return model_; }
  using QTableView::edit;
  // Deletes the rows selected by their row headers.
  void DeleteSelectedRows();

  // The texts the cost window shows on its status bar.
  std::function<void(const std::string& text)> onStatus;

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CostTableModel* model_;
};

}  // namespace hoopview
