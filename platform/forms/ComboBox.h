#pragma once
// A drop-down list with the runtime's rules: each entry has a 32-bit item
// datum; a sorted list keeps its entries in case-insensitive order of their
// text and reports where the last added entry went (NewIndex); setting
// ListIndex outside -1 .. ListCount - 1 raises 380; every change of the
// selection, by the user or by the program, raises Click.
//
// An entry's text may carry hidden data after its caption (a run of blanks and
// a pattern): the list shows only the text up to the first run of two blanks.
#include <QComboBox>
#include <functional>
#include <string>

namespace forms {

class ComboBox : public QComboBox {
 public:
  explicit ComboBox(QWidget* parent = nullptr, bool sorted = false);

  void AddItem(const std::string& text);
  long NewIndex() const { return newIndex_; }
  long ListCount() const { return count(); }
  std::string List(long index) const;  // the whole text; raises 381 outside the list
  int32_t ItemData(long index) const;  // raises 381 outside the list
  void SetItemData(long index, int32_t data);
  long ListIndex() const { return currentIndex(); }
  void SetListIndex(long index);       // raises 380 outside -1 .. ListCount - 1
  void Clear();

  std::function<void()> onClick;

 private:
  bool sorted_;
  long newIndex_ = -1;
  bool adding_ = false;
};

std::string VisibleCaption(const std::string& text);

}  // namespace forms
