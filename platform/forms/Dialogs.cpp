#include "Dialogs.h"

#include <QApplication>
#include <algorithm>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace forms {
namespace {

constexpr int kButtonMask = 7;
constexpr int kIconMask = 112;
constexpr int kInputBoxWidth = 420;  // pixels

QMessageBox::Icon IconOf(int style) {
  switch (style & kIconMask) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

int ShowMessageBox(const MessageRequest& r) {
  QMessageBox box(IconOf(r.style), QString::fromStdString(r.title), QString::fromStdString(r.text));
  box.setTextFormat(Qt::PlainText);
  switch (r.style & kButtonMask) {
    case vbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case vbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case vbRetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  switch (box.exec()) {
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    case QMessageBox::Retry: return vbRetry;
    default: return vbOK;
  }
}

QColor ToQColor(ColourValue c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
ColourValue FromQColor(const QColor& c) {
  return static_cast<ColourValue>(c.red()) | (static_cast<ColourValue>(c.green()) << 8) |
         (static_cast<ColourValue>(c.blue()) << 16);
}

bool g_busy = false;

// "caption (pattern)", the form the dialog filters by; a caption that already
// ends with its pattern is not given it twice.
QString NameFilter(const QString& caption, const QString& pattern) {
  QString patterns = QString(pattern).replace(';', ' ');
  if (caption.endsWith("(" + patterns + ")", Qt::CaseInsensitive)) return caption;
  return caption + " (" + patterns + ")";
}

// The Save As dialog of our own widgets. On accepting, the chosen type's
// extension becomes the dialog's default suffix, so a name typed without one
// is completed before the dialog asks about replacing a file; the request
// completes the rest (a name such as "rose.v2").
class CompletingSaveDialog : public QFileDialog {
 public:
  CompletingSaveDialog(QWidget* owner, const SaveAsRequest& request)
      : QFileDialog(owner, QString::fromStdString(request.title), QString::fromStdString(request.initialFolder)),
        completeName_(request.completeName) {
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    QStringList parts = QString::fromStdString(request.filter).split('|');
    for (int i = 0; i + 1 < parts.size(); i += 2) filters << NameFilter(parts[i], parts[i + 1]);
    if (!filters.isEmpty()) setNameFilters(filters);
    setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    selectFile(QString::fromStdString(request.fileName));
  }

  // The type chosen at this moment decides the suffix of a bare name. A name
  // the request completes further (such as "rose.v2") is asked about here,
  // since the dialog itself only asks about the name as typed.
  void accept() override {
    if (completeName_) {
      setDefaultSuffix(SuffixOfType(ChosenType()));
      QString typed = selectedFiles().value(0);
      QString completed = QString::fromStdString(Chosen());
      if (!typed.isEmpty() && completed != typed && QFileInfo(completed).isFile() && !AllowsReplacing(completed))
        return;
    }
    QFileDialog::accept();
  }

  int ChosenType() const { return static_cast<int>(nameFilters().indexOf(selectedNameFilter())); }

  std::string Chosen() const {
    std::string path = selectedFiles().first().toStdString();
    return completeName_ ? completeName_(path, ChosenType()) : path;
  }

 private:
  // The extension the request gives a bare name under the type `index`.
  QString SuffixOfType(int index) const {
    QString completed = QString::fromStdString(completeName_("x", index));
    return completed.startsWith("x.") ? completed.mid(2) : QString();
  }

  bool AllowsReplacing(const QString& path) {
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    QFileInfo(path).fileName() + " already exists.\nDo you want to replace it?",
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  }

  std::function<std::string(const std::string&, int)> completeName_;
};

}  // namespace

DialogHooks& Dialogs() {
  static DialogHooks hooks;
  return hooks;
}

int MsgBox(const std::string& text, int style, const std::string& title) {
  MessageRequest request{text, style, title};
  if (Dialogs().message) return Dialogs().message(request);
  // A box always shows the normal pointer, also in the middle of a long command.
  bool wasBusy = g_busy;
  SetBusyPointer(false);
  int result = ShowMessageBox(request);
  SetBusyPointer(wasBusy);
  return result;
}

std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  InputRequest request{prompt, title, defaultText};
  if (Dialogs().input) return Dialogs().input(request).value_or("");
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setLabelText(QString::fromStdString(prompt));
  dialog.setTextValue(QString::fromStdString(defaultText));
  // Wide enough for a long file name, as the runtime's input box was.
  dialog.resize(std::max(dialog.sizeHint().width(), kInputBoxWidth), dialog.sizeHint().height());
  if (dialog.exec() != QDialog::Accepted) return std::string();
  return dialog.textValue().toStdString();
}

std::optional<ColourValue> ChooseColour(QWidget* owner, ColourValue initial, const std::vector<ColourValue>& custom) {
  if (Dialogs().colour) return Dialogs().colour(initial);
  for (size_t i = 0; i < custom.size() && i < static_cast<size_t>(QColorDialog::customCount()); ++i)
    QColorDialog::setCustomColor(static_cast<int>(i), ToQColor(custom[i]));
  QColor chosen = QColorDialog::getColor(ToQColor(initial), owner);
  if (!chosen.isValid()) return std::nullopt;
  return FromQColor(chosen);
}

std::optional<std::string> SaveAsDialog(QWidget* owner, const SaveAsRequest& request) {
  if (Dialogs().saveAs) {
    std::optional<SaveAsAnswer> answer = Dialogs().saveAs(request);
    if (!answer) return std::nullopt;
    return request.completeName ? request.completeName(answer->path, answer->filterIndex) : answer->path;
  }
  CompletingSaveDialog dialog(owner, request);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.Chosen();
}

void SetBusyPointer(bool busy) {
  if (busy == g_busy) return;
  g_busy = busy;
  if (!qApp) return;
  if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

bool BusyPointer() { return g_busy; }

}  // namespace forms
