#pragma once
// Starts the external helper program with a command and waits (at most 20
// seconds for its result file to appear, then at most 20 more for it to be
// non-empty) while pending window messages run. It does not read the file.
//
// Nothing in the system sets a helper program, so as a rule this returns at
// once: with no program set, nothing is started. A set program is started
// from an argument vector ("/file:" + result file, "/cmd:" + command), never
// through a shell, so no text of a path or command is read as shell syntax.
// A program that cannot be started raises its runtime error.
#include <string>

namespace engine {

// The two process-wide paths of the helper, both empty unless a caller sets them.
std::string& HelperProgram();
std::string& HelperResultFile();

void RunHelper(const std::string& command);

}  // namespace engine
