#pragma once
// The folder tree: every folder of the file system under "/", folders only.
// It gives the item for a path at once (no waiting for a background scan),
// selects it, and reports every selection, by the user or by the program,
// through onFolderSelected.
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

 private:
  QFileSystemModel* model_;
  bool selecting_ = false;
};

}  // namespace forms
