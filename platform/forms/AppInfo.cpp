/*
 * Holds one shared set of program facts, made on the first call of App; InitAppFacts replaces its
 * folder and name.
 */
#include "AppInfo.h"

#include <unistd.h>

#include "FileSystem.h"

namespace forms {

AppFacts& App() {
  static AppFacts facts;
  return facts;
}

void InitAppFacts(const std::string& argv0) {
  char buffer[4096];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // readlink adds no terminator, so the string takes its length from n.
  std::string exe = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : argv0;
  App().path = rt::FolderOf(exe);
  std::string name = rt::NameOf(exe);
  size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".tool" stays whole, "tool.bin" becomes "tool".
  App().exeName = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string VersionText() {
  return std::to_string(App().major) + "." + std::to_string(App().minor) + "." + std::to_string(App().revision);
}

}  // namespace forms
