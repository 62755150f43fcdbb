/*
 * Builds the modal About box: version texts, the user's environment, links that open the web site
 * or a mail, and a button that starts a system information program. All of it is laid out once in
 * the constructor, so the program facts and version must be set before the dialog is made. The
 * widgets are children of the dialog and are deleted with it.
 */
#include "frmAbout.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "Controls.h"
#include "Dialogs.h"
#include "modGeneral.h"

namespace hoopview {
namespace {

const char* kHomePage = "https://www.vorla.co.uk/";
const char* kSalesMail = "mailto:sales@vorla.co.uk";
const char* kSupportMail = "mailto:support@vorla.co.uk";

// The desktop's system information programs, in the order they are tried.
const char* kSystemInfoPrograms[] = {"gnome-system-monitor", "kinfocenter", "hardinfo", "xfce4-taskmanager"};

// The look of a link comes from the style sheet alone; OpenOnRelease ties the label to `target`,
// which may differ from the text shown, as with the mail links.
QLabel* LinkLabel(const std::string& text, const std::string& target, QWidget* parent) {
  QLabel* label = forms::PlainLabel(text, parent);
  label->setStyleSheet("color: #1a4fa0; text-decoration: underline;");
  OpenOnRelease(label, target);
  return label;
}

}  // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle("About The Vorla Embroidery Design Conversion Tool");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  QLabel* product = forms::PlainLabel("Vorla Embroidery Conversion Tool", this);
  // Works on a copy of the label's own font, so the heading is 4 points above whatever size the
  // label started with.
  QFont big = product->font();
  big.setPointSize(big.pointSize() + 4);
  big.setBold(true);
  product->setFont(big);
  product->setObjectName("lblDescription");
  layout->addWidget(product);
  layout->addWidget(forms::PlainLabel("Version " + forms::VersionText(), this));
  layout->addWidget(forms::PlainLabel("Conversion engine version 1.0.0.290", this));
  layout->addWidget(forms::PlainLabel("Thumbnail control version 3.0.0.3", this));

  auto* environment = new QGroupBox("Environment", this);
  auto* envLayout = new QVBoxLayout(environment);
  ListEnvironment = new QListWidget(environment);
  ListEnvironment->addItem(QString::fromStdString("PC Username: " + Program().userName));
  ListEnvironment->addItem(QString::fromStdString("PC Domain Name: " + Program().userDomain));
  ListEnvironment->addItem(QString::fromStdString("User App Data Folder: " + Program().userDataFolder));
  ListEnvironment->setMaximumHeight(80);
  envLayout->addWidget(ListEnvironment);
  layout->addWidget(environment);

  layout->addWidget(forms::PlainLabel("Vorla Consultancy", this));
  layout->addWidget(LinkLabel("www.vorla.co.uk", kHomePage, this));
  layout->addWidget(LinkLabel("sales@vorla.co.uk", kSalesMail, this));
  layout->addWidget(LinkLabel("support@vorla.co.uk", kSupportMail, this));
  QLabel* legal = forms::PlainLabel(
      "This program is protected by copyright law. Unauthorised copying or distribution of it, or of any part of it, "
      "is not permitted.",
      this);
  legal->setWordWrap(true);
  layout->addWidget(legal);

  auto* buttons = new QHBoxLayout;
  auto* cmdOK = new QPushButton("OK", this);
  cmdOK->setDefault(true);
  auto* cmdSysInfo = new QPushButton("&System Info...", this);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdSysInfo);
  layout->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });
  // The order matters: the width is fixed first, so that adjustSize can find the height the
  // wrapped legal text needs, and the form is centred last, by its final size.
  setFixedWidth(460);
  adjustSize();
  CentreForm(this);
}

// Tries each program until one starts. One that is installed but fails to start does not end the
// search, and the message appears only when the whole list has failed. The program is started
// detached, so it keeps running after this one closes.
void frmAbout::StartSysInfo() {
  for (const char* program : kSystemInfoPrograms) {
    QString path = QStandardPaths::findExecutable(program);
    if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
  }
  forms::MsgBox("System Information Is Unavailable At This Time", forms::vbOKOnly, "");
}

}  // namespace hoopview
