#pragma once
// Opening a document, folder or web address with the desktop's chosen program.
#include <functional>
#include <string>

namespace forms {

// Tests replace the opener; it returns whether the desktop accepted the target.
std::function<bool(const std::string& target)>& ShellOpener();
// A target starting with "/" is a local file; anything else an address.
bool ShellExecuteOpen(const std::string& target);

}  // namespace forms
