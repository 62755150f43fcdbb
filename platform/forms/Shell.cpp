/*
 * Opens a target through the replacement opener when one is set, otherwise through the desktop as
 * a local file or a strictly parsed URL.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace forms {

std::function<bool(const std::string&)>& ShellOpener() {
  static std::function<bool(const std::string&)> opener;
  return opener;
}

bool ShellExecuteOpen(const std::string& target) {
  if (ShellOpener()) return ShellOpener()(target);
  QString text = QString::fromStdString(target);
  QUrl url = text.startsWith('/') ? QUrl::fromLocalFile(text) : QUrl(text, QUrl::StrictMode);
  if (!url.isValid()) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace forms
