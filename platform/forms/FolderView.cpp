#include "FolderView.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

#include "FileSystem.h"

namespace forms {
namespace {

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

FolderView::FolderView(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this)) {
  model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  model_->setReadOnly(true);
  model_->setRootPath("/");
  setModel(model_);
  for (int column = 1; column < model_->columnCount(); ++column) hideColumn(column);
  header()->hide();
  setUniformRowHeights(true);
  setAnimated(false);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    if (!current.isValid() || !onFolderSelected) return;
    onFolderSelected(WithoutTrailingSlash(model_->filePath(current).toStdString()));
  });
}

std::string FolderView::ItemPathFor(const std::string& path) const {
  if (path.empty()) return WithoutTrailingSlash(QDir::homePath().toStdString());
  std::string folder = WithoutTrailingSlash(path);
  if (folder.empty() || folder[0] != '/' || !rt::IsDirectory(folder)) return {};
  return folder;
}

void FolderView::SelectPath(const std::string& path) {
  std::string item = ItemPathFor(path);
  if (item.empty()) return;
  QModelIndex index = model_->index(QString::fromStdString(item));
  if (!index.isValid()) return;
  if (index == currentIndex()) {
    // Selecting the selected folder again still reports it, as a fresh pick.
    if (onFolderSelected) onFolderSelected(item);
    return;
  }
  setCurrentIndex(index);
  scrollTo(index);
}

std::string FolderView::SelectedPath() const {
  QModelIndex index = currentIndex();
  return index.isValid() ? WithoutTrailingSlash(model_->filePath(index).toStdString()) : std::string();
}

void FolderView::Refresh() {
  // The model watches the folders it has read; nothing to re-read by hand.
  viewport()->update();
}

}  // namespace forms
