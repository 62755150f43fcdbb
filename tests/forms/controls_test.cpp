/*
 * Drives the program's own controls and dialogs through their code interface and checks the
 * values, callbacks and error numbers that come back. Each test calls App() first, because Qt
 * widgets need an application object. Where a dialog would wait for a person, the test either
 * installs a hook that answers for them or queues a timer that operates the real dialog from
 * inside its own event loop. Hooks and reporters are shared by the whole process, so the tests
 * that set them put them back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "ComboBox.h"
#include "Controls.h"
#include "Dialogs.h"
#include "RuntimeError.h"
#include "TempEnv.h"
#include "ToolTipWindow.h"

namespace {

// Gives the number of the runtime error f raises, or 0 if it raises none; an exception of another
// type passes through and fails the test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

// The sort ignores case, so the list ends as all, Happy, Pfaff, ZSK. NewIndex has to be read right
// after AddItem, since a later insertion may shift the item: Pfaff goes in at 0 and ends at 2.
// Item data moves along with its item, so index 3 holds 3, the length of "ZSK".
TEST(ComboBox, SortedInsertionReportsNewIndexAndShowsOnlyTheCaption) {
  testenv::App();
  forms::ComboBox combo(nullptr, true);
  int clicks = 0;
  combo.onClick = [&] { ++clicks; };
  for (const char* text : {"Pfaff (KSM)      *.KSM", "all", "Happy (TAP)      *.TAP", "ZSK"}) {
    combo.AddItem(text);
    combo.SetItemData(combo.NewIndex(), static_cast<int32_t>(std::string(text).size()));
  }
  EXPECT_EQ(combo.ListCount(), 4);
  EXPECT_EQ(combo.List(0), "all");
  EXPECT_EQ(combo.List(1), "Happy (TAP)      *.TAP");
  EXPECT_EQ(combo.itemText(1).toStdString(), "Happy (TAP)");
  EXPECT_EQ(combo.ItemData(3), 3);
  EXPECT_EQ(combo.ListIndex(), -1);
  EXPECT_EQ(clicks, 0);
  combo.SetListIndex(2);
  EXPECT_EQ(clicks, 1);
  // With four items the valid indexes are 0 to 3, and -1 stands for no selection. A refused index
  // leaves the selection at 2.
  EXPECT_EQ(ErrorOf([&] { combo.SetListIndex(4); }), rt::kInvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { combo.SetListIndex(-2); }), rt::kInvalidPropertyValue);
  EXPECT_EQ(combo.ListIndex(), 2);

  forms::ComboBox unsorted(nullptr, false);
  unsorted.AddItem("b");
  unsorted.AddItem("a");
  EXPECT_EQ(unsorted.List(1), "a");
  EXPECT_EQ(unsorted.NewIndex(), 1);
}

// Setting a value outside the range raises an error and is not clamped, while shrinking the range
// does clamp the value already there.
TEST(ScrollBar, ValueOutsideItsRangeIsError380) {
  testenv::App();
  forms::ScrollBar bar;
  int changes = 0;
  bar.onChange = [&] { ++changes; };
  bar.SetMin(0);
  bar.SetMax(10);
  bar.SetValue(10);
  EXPECT_EQ(bar.Value(), 10);
  EXPECT_EQ(ErrorOf([&] { bar.SetValue(11); }), rt::kInvalidPropertyValue);
  EXPECT_EQ(ErrorOf([&] { bar.SetValue(-1); }), rt::kInvalidPropertyValue);
  bar.SetMax(5);  // pulls the value into the new range
  EXPECT_EQ(bar.Value(), 5);
  EXPECT_EQ(changes, 0);  // the program's own changes do not call back
  // triggerAction moves the slider as a user's click on its arrow would, from 5 to 4, so this time
  // the callback runs.
  bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_EQ(changes, 1);
}

// Buttons are counted from 1 and a separator takes a number too, so the two group buttons are 3
// and 4. Clicking 4 releases 3, and 5 is past the end.
TEST(Toolbar, IndexedButtonsAndExclusiveGroup) {
  testenv::App();
  using Kind = forms::Toolbar::Kind;
  forms::Toolbar bar;
  int clicked = 0;
  bar.onButtonClick = [&](int i) { clicked = i; };
  bar.AddButton(Kind::Button, "Process");
  bar.AddButton(Kind::Separator, "");
  bar.AddButton(Kind::Group, "one");
  bar.AddButton(Kind::Group, "four");
  bar.SetValue(3, true);
  bar.Click(4);
  EXPECT_EQ(clicked, 4);
  EXPECT_TRUE(bar.Value(4));
  EXPECT_FALSE(bar.Value(3));
  EXPECT_EQ(ErrorOf([&] { bar.Value(5); }), rt::kSubscriptOutOfRange);
}

TEST(Texts, LabelsMenuCaptionsAndTooltipsStayPlain) {
  testenv::App();
  QLabel* label = forms::PlainLabel("<b>x</b>", nullptr);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  delete label;
  EXPECT_EQ(forms::LiteralCaption("Rock & Roll.dst").toStdString(), "Rock && Roll.dst");
  QWidget tool;
  forms::ToolTipWindow tip(&tool);
  tip.AddTool(&tool, "<i>a</i>", false);
  EXPECT_EQ(tip.TextOf(&tool), "<i>a</i>");
}

// The minimum width is what matters here: if a 300-letter text raised it, the layout would force
// the whole window wider.
TEST(Texts, ALongStatusOrCaptionTextDoesNotWidenItsWindow) {
  testenv::App();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* bar = new forms::StatusBar(&window, 2);
  layout->addWidget(bar);
  int before = window.minimumSizeHint().width();
  bar->SetPanelText(1, "Converting file: " + std::string(300, 'x') + ".dst");
  bar->SetPanelText(2, "Version 4.0.8 PW");
  EXPECT_LE(window.minimumSizeHint().width(), before + 200);
  forms::ElidedLabel caption(&window);
  caption.setText(QString(300, 'y'));
  EXPECT_EQ(caption.text().size(), 300);  // the whole text is kept; only the painting shortens it
  EXPECT_LT(caption.minimumSizeHint().width(), 50);
}

// Both hooks replace the real windows, so the calls return at once. The message hook holds a
// reference to the local list, so the hooks are cleared before the test ends; that also gives the
// next test the real dialogs.
TEST(Dialogs, HooksAnswerInsteadOfAPerson) {
  testenv::App();
  std::vector<forms::MessageRequest> shown;
  forms::Dialogs().message = [&](const forms::MessageRequest& r) {
    shown.push_back(r);
    return forms::vbNo;
  };
  forms::Dialogs().input = [](const forms::InputRequest&) { return std::nullopt; };
  EXPECT_EQ(forms::MsgBox("Sure?", forms::vbYesNo + forms::vbQuestion, "T"), forms::vbNo);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "T");
  EXPECT_EQ(forms::InputBox("p", "t", "d"), "");  // cancelled
  forms::Dialogs() = {};
}

// The real Save As dialog: each pattern once in the type list, and a bare
// name accepted under a chosen type gets that type's extension.
TEST(Dialogs, SaveAsCompletesABareNameWithTheChosenType) {
  testenv::App();
  testenv::ScratchFolder scratch;
  std::string folder = scratch.Make("designs");
  forms::SaveAsRequest request;
  request.initialFolder = folder;
  request.fileName = "rose";
  request.filter = "Vorla Expanded (*.QEP)|*.QEP|Tajima (DST)|*.DST|";
  request.defaultExtension = "QEP";
  // The type is the zero-based place in the filter list: the test picks the second entry, gets
  // type 1 and therefore .DST.
  request.completeName = [](const std::string& path, int type) {
    return path.find('.') == std::string::npos ? path + (type == 1 ? ".DST" : ".QEP") : path;
  };
  QStringList shownTypes;
  // SaveAsDialog blocks until the dialog closes, so the work is queued beforehand and runs once
  // the dialog's event loop starts.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
        shownTypes = d->nameFilters();
        d->selectNameFilter(shownTypes.value(1));
        // accept is protected in QFileDialog, so it is called by name through the meta-object
        // system.
        QMetaObject::invokeMethod(d, "accept");
      }
  });
  std::optional<std::string> chosen = forms::SaveAsDialog(nullptr, request);
  // The pattern is added to a description that lacks it: the first entry already shows (*.QEP) and
  // stays as it is.
  EXPECT_EQ(shownTypes, (QStringList{"Vorla Expanded (*.QEP)", "Tajima (DST) (*.DST)"}));
  EXPECT_EQ(chosen, folder + "/rose.DST");

  // A name the request completes further is asked about before it replaces a file.
  scratch.Touch("designs/rose.v2.DST");
  request.completeName = [](const std::string& path, int) { return path + ".DST"; };
  QString asked;
  bool stillOpen = false;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
        d->selectFile("rose.v2");
        // accept does not return while the question about replacing the file is open, so the click
        // on No must be queued before accept is called. After No the dialog is still open, and
        // reject ends it without a name.
        QTimer::singleShot(0, [&] {
          for (QWidget* b : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(b); box && box->isVisible()) {
              asked = box->text();
              box->button(QMessageBox::No)->click();
            }
        });
        QMetaObject::invokeMethod(d, "accept");
        stillOpen = d->isVisible();
        d->reject();
      }
  });
  EXPECT_EQ(forms::SaveAsDialog(nullptr, request), std::nullopt);
  EXPECT_EQ(asked, "rose.v2.DST already exists.\nDo you want to replace it?");
  EXPECT_TRUE(stillOpen);
}

}  // namespace

namespace {

// A widget whose handler raises, as a command's failure does.
class Raising : public QWidget {
 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) rt::Raise(rt::kFileNotFound);
    return QWidget::event(e);
  }
};

// The exception must not escape through Qt's event delivery: sendEvent returns true and the
// reporter gets the number and its text once. The reporter refers to a local list, so it is
// removed before the test returns.
TEST(Application, AnErrorInAHandlerIsReportedOnceAndTheLoopGoesOn) {
  testenv::App();
  std::vector<std::pair<int, std::string>> reported;
  forms::Application::SetErrorReporter([&](int n, const std::string& d) { reported.emplace_back(n, d); });
  Raising widget;
  QEvent event(QEvent::User);
  EXPECT_TRUE(QCoreApplication::sendEvent(&widget, &event));
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0].first, rt::kFileNotFound);
  EXPECT_EQ(reported[0].second, "File not found");
  forms::Application::SetErrorReporter(nullptr);
}

}  // namespace
