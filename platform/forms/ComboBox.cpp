/*
 * Adds hidden texts, sorted adding and checked indexes to a Qt combo box. Qt shows the short
 * caption, while the whole text and the number lie with the entry under two roles of their own.
 * Click hangs on Qt's index-change signal, so setting the index already selected calls nothing.
 */
#include "ComboBox.h"

#include "RuntimeError.h"
#include "Strings.h"

namespace forms {
namespace {

constexpr int kFullTextRole = Qt::UserRole + 1;
constexpr int kItemDataRole = Qt::UserRole + 2;
constexpr int kInvalidPropertyArrayIndex = 381;

}  // namespace

// "Oak  #12" gives "Oak"; a text without two blanks in a row loses only its trailing blanks.
std::string VisibleCaption(const std::string& text) {
  size_t gap = text.find("  ");
  return rt::RTrim(gap == std::string::npos ? text : text.substr(0, gap));
}

ComboBox::ComboBox(QWidget* parent, bool sorted) : QComboBox(parent), sorted_(sorted) {
  setEditable(false);
  connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
    if (!adding_ && onClick) onClick();
  });
}

void ComboBox::AddItem(const std::string& text) {
  long position = count();
  if (sorted_) {
    std::string key = rt::LCase(text);
    // Passes the entries that are equal or smaller when lower-cased, so equal texts keep the order
    // of adding: "b" put into a, B, c goes to position 2.
    position = 0;
    while (position < count() && rt::LCase(List(position)) <= key) ++position;
  }
  // Qt selects the first entry of an empty list by itself, and shifts the index when an entry goes
  // in before the selected one; the flag keeps both from raising Click.
  adding_ = true;
  insertItem(static_cast<int>(position), QString::fromStdString(VisibleCaption(text)));
  setItemData(static_cast<int>(position), QString::fromStdString(text), kFullTextRole);
  setItemData(static_cast<int>(position), 0, kItemDataRole);
  // A list that gets its first entry selects nothing until the program says so.
  if (count() == 1) setCurrentIndex(-1);
  adding_ = false;
  newIndex_ = position;
}

std::string ComboBox::List(long index) const {
  if (index < 0 || index >= count()) rt::Raise(kInvalidPropertyArrayIndex, "Invalid property array index");
  return itemData(static_cast<int>(index), kFullTextRole).toString().toStdString();
}

int32_t ComboBox::ItemData(long index) const {
  if (index < 0 || index >= count()) rt::Raise(kInvalidPropertyArrayIndex, "Invalid property array index");
  return itemData(static_cast<int>(index), kItemDataRole).toInt();
}

void ComboBox::SetItemData(long index, int32_t data) {
  if (index < 0 || index >= count()) rt::Raise(kInvalidPropertyArrayIndex, "Invalid property array index");
  setItemData(static_cast<int>(index), data, kItemDataRole);
}

void ComboBox::SetListIndex(long index) {
  if (index < -1 || index >= count()) rt::Raise(rt::kInvalidPropertyValue);
  setCurrentIndex(static_cast<int>(index));
}

void ComboBox::Clear() {
  adding_ = true;
  clear();
  adding_ = false;
  newIndex_ = -1;
}

}  // namespace forms
