/*
 * Builds the control's about box and property page from plain text labels and a bitmap painted in
 * code. Child widgets are given a parent at creation, so destroying a dialog frees all it shows.
 * The about box is built apart from being run; the property page is a widget that is wrapped in a
 * dialog when shown.
 */
#include "HoopthumbAbout.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace thumbctrl {
namespace {

constexpr char kAboutNoticeLines[] = "Copyright Vorla Consultancy.\nAll rights reserved.";
constexpr char kPropPageNotice[] = "Vorla Design Thumbnail Control: design preview for embroidery files.";
constexpr int kBitmapSize = 32;

// A label left to itself guesses whether its text is rich text; the fixed format shows it
// literally, with '\n' as a line break.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* BitmapLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(ControlBitmap());
  return label;
}

}  // namespace

// The inset of 3 leaves room for the 2-pixel pen: the circle spans 26 of the 32 pixels and is not
// clipped at the edge.
QPixmap ControlBitmap() {
  QPixmap pixmap(kBitmapSize, kBitmapSize);
  pixmap.fill(Qt::white);
  QPainter p(&pixmap);
  p.setPen(QPen(QColor(120, 80, 40), 2));
  p.drawEllipse(3, 3, kBitmapSize - 6, kBitmapSize - 6);
  p.setPen(QPen(QColor(14, 31, 124), 1, Qt::DashLine));
  p.drawLine(8, 22, 24, 10);
  return pixmap;
}

// The dialog belongs to `parent`; with a null parent the caller must delete it. The inner layouts
// start without an owner and get one when they are added to the outer layout.
QDialog* NewAboutBox(QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setWindowTitle(kAboutCaption);
  auto* text = new QVBoxLayout;
  text->addWidget(PlainLabel(kAboutVersionLine, dialog));
  text->addWidget(PlainLabel(kAboutNoticeLines, dialog));
  auto* row = new QHBoxLayout;
  row->addWidget(BitmapLabel(dialog), 0, Qt::AlignTop);
  row->addLayout(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(row);
  layout->addWidget(buttons);
  return dialog;
}

void ShowAboutBox(QWidget* parent) {
  QDialog* dialog = NewAboutBox(parent);
  dialog->exec();
  // Deleted here because the parent would otherwise keep each closed box until its own end.
  delete dialog;
}

CHoopthumbPropPage::CHoopthumbPropPage(QWidget* parent) : QWidget(parent) {
  setWindowTitle(kPropPageCaption);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(BitmapLabel(this), 0, Qt::AlignTop);
  layout->addWidget(PlainLabel(kPropPageNotice, this));
}

void ShowPropertyPage(QWidget* parent) {
  // This dialog lives on the stack, and its destructor frees the page and buttons created with it
  // as parent.
  QDialog dialog(parent);
  dialog.setWindowTitle(kPropPageCaption);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new CHoopthumbPropPage(&dialog));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  layout->addWidget(buttons);
  dialog.exec();
}

}  // namespace thumbctrl
