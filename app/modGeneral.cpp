/*
 * Holds the program-wide state and the small helpers that windows share: log lines, settings, the
 * status line, centring, path text and the description of the system. The shared state is the
 * object behind Program(); the log's path is built from its userDataFolder, so that field must be
 * set before the first WriteLog. WriteLog raises when a line cannot be written, and LogSettings
 * lets that pass to its caller. Path helpers work on the text alone and do not look at the disc.
 */
#include "modGeneral.h"

#include <sys/utsname.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "AppInfo.h"
#include "BinaryFile.h"
#include "Controls.h"
#include "Dialogs.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "Shell.h"
#include "Strings.h"
#include "Twips.h"

namespace hoopview {
namespace {

const char* kLogName = "VXLog.log";
const char* kPrintAppName = "vxedc";

// Local time with leading zeros, 19 characters for a four-digit year, which fits the 40-byte
// buffer.
std::string NowText() {
  std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

// The object is made on the first call and lives until the program ends; callers share it by
// reference, so a change is seen everywhere.
ProgramState& Program() {
  static ProgramState state;
  return state;
}

std::string GetOwnSetting(const std::string& section, const std::string& key, const std::string& defaultValue) {
  return forms::GetSetting(forms::App().exeName, section, key, defaultValue);
}

void SaveOwnSetting(const std::string& section, const std::string& key, const std::string& value) {
  forms::SaveSetting(forms::App().exeName, section, key, value);
}

std::string GeneralDateText() { return NowText(); }

std::string UserLogPath() { return Program().userDataFolder + "/" + kLogName; }

std::string WriteLog(const std::string& text) {
  std::string line = NowText() + " VXKivu:>" + text;
  // Opened for appending and closed again for every line: the log survives a crash.
  std::FILE* file = std::fopen(UserLogPath().c_str(), "ab");
  // errno is passed on at once, before another library call can change it.
  if (!file) rt::RaiseErrno(errno);
  std::string bytes = line + "\r\n";
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing writes out buffered bytes, so a full disc may show up only here. It is done even after
  // a short write, or the file would stay open.
  bool closed = std::fclose(file) == 0;
  if (!written || !closed) rt::Raise(rt::kDeviceIoError);
  return line;
}

void LogSettings() {
  // Rows with print set are read under kPrintAppName, the others under the executable's own name.
  // The log keeps the order of the table.
  struct Row {
    const char* text;
    bool print;
    const char* section;
    const char* key;
    const char* defaultValue;
  };
  static const Row rows[] = {
      {"Printer Orientation: ", true, "printersettings", "orientation", "1"},
      {"Printer Number: ", true, "printersettings", "printer", "0"},
      {"Thumbnails: ", false, "WinImportExport", "FormTN", ""},
      {"BG Colour: ", false, "WinImportExport", "TNBackGroundColour", ""},
      {"Colour Layers: ", false, "WinImportExport", "ColourLayers", ""},
      {"Unit of measure: ", false, "WinImportExport", "unitofmeasure", "0"},
      {"Top: ", false, "WinImportExport", "FormTop", ""},
      {"Left: ", false, "WinImportExport", "FormLeft", ""},
      {"Width: ", false, "WinImportExport", "FormWidth", ""},
      {"Height: ", false, "WinImportExport", "FormHeight", ""},
      {"Format: ", false, "ImportExport", "WhichFormat", ""},
      {"Folder: ", false, "ImportExport", "Folder", ""},
      {"Drive: ", false, "ImportExport", "Drive", ""},
      {"Common Folder: ", false, "ImportExportCommonDialog", "Folder", ""},
  };
  for (const Row& row : rows) {
    std::string app = row.print ? kPrintAppName : forms::App().exeName;
    WriteLog(row.text + forms::GetSetting(app, row.section, row.key, row.defaultValue));
  }
}

// The wording steers the display: "please wait" in any case turns the busy pointer on and any
// other text turns it off, while "error:" makes the line bold. So "Error:5 Occurred" is bold, but
// "Err: 5" is not. Without a status bar the pointer is left alone too.
void ShowStatus(forms::StatusBar* statusBar, const std::string& text) {
  if (!statusBar) return;
  statusBar->SetPanelText(1, text);
  std::string upper = rt::UCase(text);
  forms::SetBusyPointer(upper.find("PLEASE WAIT") != std::string::npos);
  statusBar->SetBold(upper.find("ERROR:") != std::string::npos);
}

// Each half is rounded by itself: widths 1001 and 400 give 500 - 200 = 300. A form larger than the
// screen gets a negative origin, for example 500 - 600 = -100.
Origin CentredOrigin(int screenWidth, int screenHeight, int formWidth, int formHeight) {
  return {screenWidth / 2 - formWidth / 2, screenHeight / 2 - formHeight / 2};
}

void CentreForm(QWidget* form) {
  QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->geometry();
  QSize size = form->frameGeometry().size();
  Origin o = CentredOrigin(forms::PixelsToTwips(area.width()), forms::PixelsToTwips(area.height()),
                           forms::PixelsToTwips(size.width()), forms::PixelsToTwips(size.height()));
  // The origin is relative to the form's own screen, so that screen's corner is added; otherwise a
  // form on a second monitor would jump to the first.
  form->move(area.left() + forms::TwipsToPixels(o.left), area.top() + forms::TwipsToPixels(o.top));
}

// Cuts at the last dot: "rose.v2.dst" gives "rose.v2" and ".dst" gives "". Pass a bare file name,
// since a dot in a folder name counts as well.
std::string StripExtension(const std::string& fileName) {
  size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

// A path that ends in "/" gives an empty name.
std::string FileNameFromPath(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ShellOpen(const std::string& target) { return forms::ShellExecuteOpen(target); }

void OpenOnRelease(QLabel* label, const std::string& target) {
  // The filter object is a child of the label and is deleted with it. Returning true keeps the
  // release from reaching the label itself; other events pass through.
  struct Opener : QObject {
    std::string target;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() != QEvent::MouseButtonRelease) return false;
      ShellOpen(target);
      return true;
    }
  };
  auto* opener = new Opener;
  opener->setParent(label);
  opener->target = target;
  label->setCursor(Qt::PointingHandCursor);
  label->installEventFilter(opener);
}

// Four bytes, lowest first: 258 gives 02 01 00 00. A negative number is moved up by 2^32, so -1
// gives FF FF FF FF; bits above the 32nd are dropped.
std::string LongToBytes(long long number) {
  if (number < 0) number += 4294967296LL;
  auto value = static_cast<uint32_t>(number);
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// Without a dot the whole release is the major number and the minor stays empty. "Linux" with the
// release in the example below gives "Linux, ver. 6.1(6.1.0-18-amd64)".
OsInfo OsKindOf(const std::string& systemName, const std::string& release) {
  if (systemName.empty()) return {0, "Unknown OS"};
  // "6.1.0-18-amd64": major 6, minor 1, the whole release as the build.
  size_t firstDot = release.find('.');
  std::string major = release.substr(0, firstDot);
  std::string minor;
  if (firstDot != std::string::npos) {
    // The minor number ends at the first character that is not a digit, so "6.1-rc2" gives 1.
    size_t end = release.find_first_not_of("0123456789", firstDot + 1);
    minor = release.substr(firstDot + 1, end == std::string::npos ? std::string::npos : end - firstDot - 1);
  }
  return {1, systemName + ", ver. " + major + "." + minor + "(" + release + ")"};
}

OsInfo CurrentOs() {
  utsname name {};
  // An empty name makes OsKindOf answer with kind 0 and "Unknown OS".
  if (::uname(&name) != 0) return OsKindOf("", "");
  return OsKindOf(name.sysname, name.release);
}

}  // namespace hoopview
