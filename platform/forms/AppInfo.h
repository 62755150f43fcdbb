#pragma once
// Facts about the running program that the windows show and log: its version,
// title, executable name and folder.
#include <string>

namespace forms {

struct AppFacts {
  int major = 4;
  int minor = 0;
  int revision = 8;
  std::string title = "Hoopview";
  std::string exeName = "hoopview";  // without folder or extension
  std::string path;                  // the program's folder
};

AppFacts& App();
// Fills exeName and path from the running executable (/proc/self/exe).
void InitAppFacts(const std::string& argv0);
std::string VersionText();  // "major.minor.revision"

}  // namespace forms
