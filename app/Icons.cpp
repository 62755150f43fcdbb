/*
 * Supplies the pictures of the toolbar, the window and the blank design cell. ToolbarIcon maps a
 * button index either to an icon of the current Qt style or to one painted here on a 24-pixel
 * transparent canvas. The pictures are pixmaps, so the application object must exist before any of
 * these functions is called.
 */
#include "Icons.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QStyle>

namespace hoopview {
namespace {

constexpr int kIconSize = 24;

// A new QPixmap has undefined contents, so it must be filled before anything is painted on it.
QPixmap Canvas() {
  QPixmap pixmap(kIconSize, kIconSize);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

// Draws n x n squares. For n = 3 a cell is (22 - 4) / 3 = 6 pixels, the block 22 and the offset 1;
// n of 1, 2 and 4 also come to 22, so the four icons match in size.
QIcon GridIcon(int n) {
  QPixmap pixmap = Canvas();
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  int gap = 2, cell = (kIconSize - 2 - gap * (n - 1)) / n;
  int used = n * cell + gap * (n - 1), offset = (kIconSize - used) / 2;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) p.fillRect(offset + c * (cell + gap), offset + r * (cell + gap), cell, cell, QColor(40, 90, 160));
  return QIcon(pixmap);
}

QIcon LayersIcon() {
  QPixmap pixmap = Canvas();
  QPainter p(&pixmap);
  const QColor colours[] = {QColor(200, 40, 40), QColor(40, 150, 60), QColor(40, 80, 200)};
  // The bands are 6 high but step down by 5, so each later one covers the bottom row of the one
  // before.
  for (int i = 0; i < 3; ++i) p.fillRect(3 + i * 3, 4 + i * 5, 14, 6, colours[i]);
  return QIcon(pixmap);
}

QIcon TextIcon(const QString& text) {
  QPixmap pixmap = Canvas();
  QPainter p(&pixmap);
  QFont f = p.font();
  f.setBold(true);
  // Set in pixels, so the text keeps its size on the fixed canvas whatever the screen resolution.
  f.setPixelSize(11);
  p.setFont(f);
  p.setPen(QColor(30, 30, 30));
  p.drawRect(1, 1, kIconSize - 3, kIconSize - 3);
  p.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, text);
  return QIcon(pixmap);
}

QIcon StandardIcon(QStyle::StandardPixmap which) { return QApplication::style()->standardIcon(which); }

}  // namespace

// Indices 6 to 9 are the grids of 1 to 4 cells a side, hence the - 5. An index not listed gives a
// null icon.
QIcon ToolbarIcon(int buttonIndex) {
  switch (buttonIndex) {
    case 1: return StandardIcon(QStyle::SP_DialogSaveButton);
    case 2: return StandardIcon(QStyle::SP_TrashIcon);
    case 3: return StandardIcon(QStyle::SP_FileDialogNewFolder);
    case 4: return StandardIcon(QStyle::SP_BrowserReload);
    case 6: case 7: case 8: case 9: return GridIcon(buttonIndex - 5);
    case 11: return LayersIcon();
    case 15: return StandardIcon(QStyle::SP_DialogHelpButton);
    case 17: return StandardIcon(QStyle::SP_MessageBoxInformation);
    case 19: return TextIcon("Pr");
    case 21: return StandardIcon(QStyle::SP_FileDialogInfoView);
    case 23: return UnitIcon(false);
    case 24: return StandardIcon(QStyle::SP_TitleBarMaxButton);
    case 25: return StandardIcon(QStyle::SP_FileDialogListView);
    case 27: return StandardIcon(QStyle::SP_DialogCloseButton);
    default: return {};
  }
}

QIcon WindowIcon(const std::string& programFolder) {
  QString file = QString::fromStdString(programFolder) + "/hoopview.png";
  if (QFileInfo::exists(file)) return QIcon(file);
  QPixmap pixmap(64, 64);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(48, 80, 122), 6));
  // With a pen 6 wide the ring spans about 3 to 61, inside the 64-pixel canvas.
  p.drawEllipse(6, 6, 52, 52);
  p.setPen(QPen(QColor(200, 40, 40), 4));
  p.drawLine(20, 22, 44, 42);
  p.drawLine(44, 22, 20, 42);
  return QIcon(pixmap);
}

QIcon UnitIcon(bool inches) { return TextIcon(inches ? "in" : "mm"); }

QPixmap BlankDesignPicture(int width, int height) {
  // A size of 0 or less would make a null pixmap, which cannot be painted on.
  QPixmap pixmap(std::max(width, 1), std::max(height, 1));
  pixmap.fill(QColor(236, 236, 236));
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DashLine));
  // The outline's pen adds a pixel to the right and bottom, hence the - 1.
  p.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
  p.setPen(QColor(120, 120, 120));
  p.drawText(pixmap.rect(), Qt::AlignCenter, "No preview");
  return pixmap;
}

}  // namespace hoopview
