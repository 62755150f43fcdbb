#pragma once
// The program-wide values set at start-up and the helpers every window shares:
// the user log, the status line, centring, path and shell helpers.
#include <cstdint>
#include <string>

class QLabel;
class QWidget;

namespace forms {
class StatusBar;
}

namespace hoopview {

struct ProgramState {
  std::string userName;
  std::string userDomain;
  std::string userDataFolder;  // holds the user log and the batch files
  int16_t osKind = 0;          // 1 = sector-level disc access (machine-disc formats offered)
  std::string windowsText;     // the "O/S :" line of the log
};
ProgramState& Program();

// The program's own settings (application name = its executable's name).
std::string GetOwnSetting(const std::string& section, const std::string& key, const std::string& defaultValue = "");
void SaveOwnSetting(const std::string& section, const std::string& key, const std::string& value);

std::string UserLogPath();
// The current date and time as the program writes them in its logs.
std::string GeneralDateText();
// Appends one line to the user log and returns the whole line written. A log
// that cannot be written raises the runtime error of the failure.
std::string WriteLog(const std::string& text);
void LogSettings();

void ShowStatus(forms::StatusBar* statusBar, const std::string& text);

struct Origin {
  int left = 0, top = 0;
};
Origin CentredOrigin(int screenWidth, int screenHeight, int formWidth, int formHeight);  // twips
void CentreForm(QWidget* form);

std::string StripExtension(const std::string& fileName);
std::string FileNameFromPath(const std::string& path);
bool ShellOpen(const std::string& target);
// Opens `target` with ShellOpen when a mouse button is let go over `label`.
void OpenOnRelease(QLabel* label, const std::string& target);
std::string LongToBytes(long long number);

struct OsInfo {
  int16_t kind = 0;
  std::string text;
};
// The kind and text the program records for the running system. Every Linux
// kernel gives sector-level disc access through our own layer: kind 1.
OsInfo OsKindOf(const std::string& systemName, const std::string& release);
OsInfo CurrentOs();

}  // namespace hoopview
