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

 protected:
  bool viewportEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QFileSystemModel* model_;
  bool selecting_ = false;
  QElapsedTimer keepInView_;  // since the program selected a folder; invalid once the user takes over
  QTimer scrollAgain_;
};

}  // namespace forms
