#pragma once
// The folder tree: every folder of the file system under "/", folders only.
// It gives the item for a path at once (no waiting for a background scan),
// selects it, and reports every selection, by the user or by the program,
// through onFolderSelected.
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <string>

class QFileSystemModel;

namespace forms {

class FolderView : public QTreeView {
 public:
  explicit FolderView(QWidget* parent = nullptr);

  // The path of the tree's item for `path`: the folder itself when it exists
  // (without a trailing "/"), the home folder for an empty path, and "" when
  // the tree has no item for it.
  std::string ItemPathFor(const std::string& path) const;
  // Selects the item for `path`; does nothing when the tree has none.
  void SelectPath(const std::string& path);
  std::string SelectedPath() const;
  void Refresh();

  std::function<void(const std::string& path)> onFolderSelected;
  // The selected folder (or one above it) was removed or renamed from
  // outside. The tree then selects nothing and reports no other folder: the
  // owner decides what the user is told.
  std::function<void(const std::string& path)> onFolderVanished;

 protected:
  bool viewportEvent(QEvent* event) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ReportVanishedFolder();

  QFileSystemModel* model_;
  bool selecting_ = false;
  std::string vanishing_;  // the selected folder while its item is being removed
  QElapsedTimer keepInView_;  // since the program selected a folder; invalid once the user takes over
  QTimer scrollAgain_;
};

}  // namespace forms
