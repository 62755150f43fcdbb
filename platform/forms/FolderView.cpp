#include "FolderView.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>

#include "FileSystem.h"

namespace forms {
namespace {

constexpr qint64 kKeepInViewMs = 3000;  // how long the tree keeps a picked folder in view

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
  // The model reads folders in the background: rows above a folder picked by
  // the program keep arriving (and being sorted) after it was selected, so it
  // is scrolled into view again as they come, until the user takes over.
  scrollAgain_.setSingleShot(true);
  scrollAgain_.setInterval(0);
  connect(&scrollAgain_, &QTimer::timeout, this, [this] {
    if (keepInView_.isValid() && !keepInView_.hasExpired(kKeepInViewMs) && currentIndex().isValid())
      scrollTo(currentIndex(), QAbstractItemView::PositionAtCenter);
  });
  auto again = [this] {
    if (keepInView_.isValid() && !keepInView_.hasExpired(kKeepInViewMs)) scrollAgain_.start();
  };
  connect(model_, &QFileSystemModel::directoryLoaded, this, again);
  connect(model_, &QAbstractItemModel::rowsInserted, this, again);
  connect(model_, &QAbstractItemModel::layoutChanged, this, again);
  connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { ReportVanishedFolder(); });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
    // While the selected item is removed the view moves to a neighbour: that
    // is no folder the user picked.
    if (!vanishing_.empty()) return;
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
  scrollTo(index, QAbstractItemView::PositionAtCenter);
  keepInView_.start();
}

void FolderView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  for (QModelIndex item = currentIndex(); item.isValid(); item = item.parent()) {
    if (item.parent() == parent && item.row() >= start && item.row() <= end) {
      vanishing_ = SelectedPath();
      break;
    }
  }
  QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void FolderView::ReportVanishedFolder() {
  if (vanishing_.empty()) return;
  selectionModel()->clear();
  std::string path;
  path.swap(vanishing_);
  if (onFolderVanished) onFolderVanished(path);
}

bool FolderView::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel: keepInView_.invalidate(); break;
    default: break;
  }
  return QTreeView::viewportEvent(event);
}

void FolderView::keyPressEvent(QKeyEvent* event) {
  keepInView_.invalidate();
  QTreeView::keyPressEvent(event);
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
