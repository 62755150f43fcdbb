// hoopauto: drives a registered in-process class from a shell.
//   hoopauto PROGID STEP...        create the class and run each step in turn
//   hoopauto /regserver LIBRARY    register a library's classes
//   hoopauto /unregserver LIBRARY  remove them again
// A result is printed on a line of its own; a failed step prints its error
// number and text on standard error and ends with status 1.
#include <cstdio>
#include <string>

#include "AutomationStep.h"
#include "CreateObject.h"
#include "Strings.h"

namespace {

int Fail(int32_t number, const std::string& text) {
  std::fprintf(stderr, "Error %d: %s\n", number, text.c_str());
  return 1;
}

int Usage() {
  std::fputs("usage: hoopauto PROGID STEP...\n"
             "       hoopauto /regserver LIBRARY | /unregserver LIBRARY\n"
             "STEP: Name=value | Name | Name(arg,...)\n",
             stderr);
  return 2;
}

int Registration(const std::string& option, const std::string& library) {
  bool add = rt::EqualsNoCase(option, "/regserver");
  com::HResult hr = add ? com::RegisterLibrary(library) : com::UnregisterLibrary(library);
  if (com::Failed(hr)) {
    std::fprintf(stderr, "%s failed: 0x%08X\n", option.c_str(), static_cast<unsigned>(hr));
    return 1;
  }
  return 0;
}

int RunSteps(const std::string& progId, int count, char** steps) {
  com::Ref<com::IDispatch> object = com::CreateObject(progId);
  for (int i = 0; i < count; ++i) {
    auto step = com::ParseAutomationStep(steps[i]);
    if (!step) return Fail(rt::kInvalidArgument, std::string("Not a step: ") + steps[i]);
    com::Variant result = com::RunAutomationStep(*object, *step);
    // The whole text, zero bytes included (a disc listing ends each entry with one).
    if (!result.IsEmpty()) {
      std::string text = result.Text() + "\n";
      std::fwrite(text.data(), 1, text.size(), stdout);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string first = argv[1];
  try {
    if (rt::EqualsNoCase(first, "/regserver") || rt::EqualsNoCase(first, "/unregserver")) {
      if (argc != 3) return Usage();
      return Registration(first, argv[2]);
    }
    return RunSteps(first, argc - 2, argv + 2);
  } catch (const rt::RuntimeError& e) {
    return Fail(e.number(), e.description());
  }
}
