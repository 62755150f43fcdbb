/*
 * Runs the program's start-up and draws the window shown meanwhile. RunStartUp finds the user and
 * the data folder, takes the single-instance lock, and then either serves command-line switches
 * and ends, or writes the log's start lines, shows the splash and loads the main window. The order
 * is fixed: the lock file lives in the data folder, and the start lines are written only once the
 * lock is held. Every early return leaves runMainLoop false, which tells the caller to end.
 */
#include "frmSplash.h"

#include <pwd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "Controls.h"
#include "Dialogs.h"
#include "FileSystem.h"
#include "FormDiagnotics.h"
#include "InstanceLock.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "Strings.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"

namespace hoopview {
namespace {

const char* kProductPage = "https://www.vorla.co.uk/hoopview";
const char* kHomePage = "https://www.vorla.co.uk/";
constexpr int kExitStartUpFailed = 1;

// Made on first use and kept for the life of the process, since destroying the object gives the
// lock up; ReleaseInstanceLock does that early.
std::unique_ptr<forms::InstanceLock>& Lock() {
  static std::unique_ptr<forms::InstanceLock> lock;
  return lock;
}

// A variable that is set but empty counts as missing, so an empty USERNAME still leads to USER.
// The fallback may be null.
std::string EnvironmentValue(const char* name, const char* fallback) {
  if (const char* v = std::getenv(name); v && *v) return v;
  if (fallback)
    if (const char* v = std::getenv(fallback); v && *v) return v;
  return {};
}

// The login name when the environment does not say it.
std::string AccountName() {
  const passwd* account = ::getpwuid(::getuid());
  return account && account->pw_name ? account->pw_name : "";
}

// Passing one byte less than the zeroed buffer keeps the last byte 0, so a name cut at 255
// characters is still terminated.
std::string HostName() {
  char name[256] = {};
  return ::gethostname(name, sizeof name - 1) == 0 ? name : "";
}

void WaitLettingEventsRun(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  // The time is tested at the end, so events are handled at least once even when the wait is 0
  // milliseconds.
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  } while (timer.elapsed() < milliseconds);
}

// Looks for each switch anywhere in the lower-cased line, so "/Status /ResetFolder" serves both in
// turn. A line with neither does nothing here, and the program still ends.
void ServeSwitches(const std::string& commandLine, const StartUpOptions& options) {
  std::string lower = rt::LCase(commandLine);
  if (lower.find("/status") != std::string::npos) {
    std::string text = DiagnosticsText();
    if (options.showDiagnostics) {
      options.showDiagnostics(text);
    } else {
      FormDiagnotics window(text);
      window.exec();
    }
  }
  if (lower.find("/resetfolder") != std::string::npos) {
    if (!GetOwnSetting("ImportExport", "Folder").empty())
      forms::DeleteSetting(forms::App().exeName, "ImportExport", "Folder");
    forms::MsgBox("Folder reset successful", forms::vbInformation, "Vorla Conversion/Viewer Tool");
  }
}

void WriteStartLines() {
  WriteLog(std::string(78, '-'));
  WriteLog("Starting App Version :" + forms::VersionText());
  WriteLog("App: " + forms::App().title);
  WriteLog("App folder: " + forms::App().path);
  WriteLog("Viewing Tool: False");
  WriteLog("O/S :" + Program().windowsText);
  LogSettings();
}

void ReportStartUpFailure(int number, const std::string& description) {
  try {
    WriteLog("Error #: " + std::to_string(number));
    WriteLog("Error Desc: " + description);
  } catch (...) {
    // The log itself may be what failed; the box below still tells the user.
  }
  forms::MsgBox("Error: " + std::to_string(number) + "\r\nDescription: " + description +
                    ", please report to Vorla Support\r\n\r\nProgram will now close.",
                forms::vbCritical, "Error");
}

}  // namespace

frmSplash::frmSplash() : QDialog(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  // The style sheet below selects by this name, which keeps the border off the labels inside.
  setObjectName("frmSplash");
  setStyleSheet("#frmSplash { background: white; border: 2px solid #30507a; }");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 24, 24, 18);
  QLabel* picture = forms::PlainLabel("Hoopview", this);
  QFont big = picture->font();
  big.setPointSize(28);
  big.setBold(true);
  picture->setFont(big);
  picture->setStyleSheet("color: #30507a;");
  OpenOnRelease(picture, kProductPage);
  layout->addWidget(picture);
  lblCompanyProduct = forms::PlainLabel("", this);
  QFont medium = lblCompanyProduct->font();
  medium.setPointSize(14);
  lblCompanyProduct->setFont(medium);
  layout->addWidget(lblCompanyProduct);
  lblVersion = forms::PlainLabel("", this);
  layout->addWidget(lblVersion);
  lblOwnership = forms::PlainLabel("", this);
  layout->addWidget(lblOwnership);
  QLabel* imgLogo = forms::PlainLabel("VORLA CONSULTANCY", this);
  imgLogo->setStyleSheet("background: #30507a; color: white; padding: 4px; font-weight: bold;");
  OpenOnRelease(imgLogo, kHomePage);
  layout->addWidget(imgLogo);
  QLabel* Label1 = forms::PlainLabel("www.vorla.co.uk", this);
  Label1->setStyleSheet("color: #1a4fa0; text-decoration: underline;");
  OpenOnRelease(Label1, kHomePage);
  layout->addWidget(Label1);
  setFixedSize(460, 260);
}

void ReleaseInstanceLock() { Lock().reset(); }

StartUpResult RunStartUp(const std::string& commandLine, const StartUpOptions& options) {
  StartUpResult result;
  try {
    Program().userName = EnvironmentValue("USERNAME", "USER");
    if (Program().userName.empty()) Program().userName = AccountName();
    Program().userDomain = EnvironmentValue("USERDOMAIN", nullptr);
    if (Program().userDomain.empty()) Program().userDomain = HostName();

    Program().userDataFolder = rt::VorlaDataFolder();
    // 0700 asks for access by the owner alone. The folder must exist before the lock file can be
    // created in it.
    rt::MakeFolder(Program().userDataFolder, 0700);

    if (!Lock()) Lock() = std::make_unique<forms::InstanceLock>(Program().userDataFolder + "/hoopview.lock");
    if (!Lock()->TryAcquire()) {
      // Dropping the object lets a later call in this process try afresh. The exit code stays 0,
      // as a second start does not count as a failure.
      Lock().reset();
      forms::MsgBox("This Conversion Tool Application is already running.\r\n\r\nThis app will now close."
                    "Otherwise, please check 'Windows Task Manager' and close all other instances.",
                    forms::vbInformation, "Vorla");
      return result;
    }

    // A command line that is not blank ends the program here, before the start lines and the
    // splash.
    if (!rt::Trim(commandLine).empty()) {
      ServeSwitches(commandLine, options);
      return result;
    }

    OsInfo os = CurrentOs();
    Program().osKind = os.kind;
    Program().windowsText = os.text;
    WriteStartLines();

    frmSplash splash;
    CentreForm(&splash);
    splash.lblCompanyProduct->setText("Vorla Embroidery Conversion Tool");
    splash.lblVersion->setText(QString::fromStdString("Version " + forms::VersionText()));
    splash.lblOwnership->setText(QString("Copyright \u00A9 2004-%1 Vorla Consultancy. All rights reserved.")
                                     .arg(QDate::currentDate().year()));
    splash.show();
    QCoreApplication::processEvents();
    WaitLettingEventsRun(options.splashMilliseconds);

    result.mainWindow = std::make_unique<frmWinImpExp>();
    result.mainWindow->Load();
    // The splash stays up while the main window loads; if loading throws, leaving the scope
    // removes it.
    splash.close();
    result.runMainLoop = true;
    return result;
  } catch (const rt::RuntimeError& e) {
    ReportStartUpFailure(e.number(), e.description());
  } catch (const std::exception& e) {
    // A general exception carries no error number, so the one for an invalid argument is reported.
    ReportStartUpFailure(rt::kInvalidArgument, e.what());
  }
  // Drops a half-loaded window, so the caller does not get one along with a failure code.
  result.mainWindow.reset();
  result.exitCode = kExitStartUpFailed;
  return result;
}

}  // namespace hoopview
