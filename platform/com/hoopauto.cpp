// hoopauto: drives a registered in-process class from a shell.
//   hoopauto PROGID STEP...        create the class and run each step in turn
//   hoopauto /regserver LIBRARY    register a library's classes for this user
//   hoopauto /unregserver LIBRARY  remove them again
//   hoopauto --help [PROGID]       the usage and the registered classes, or a
//                                  class's members
// A result is printed on a line of its own. Exit statuses:
//   0  every step ran, and no member below returned an error number
//   1  a step failed: its error number and text are on standard error
//   2  the command line is not one of the forms above
//   3  a member whose result is an error number (the conversion, the
//      transforms, the disc members) returned one other than 0: the number is
//      printed as its result, and its text on standard error; no later step runs
#include <cstdio>
#include <string>

#include "AutomationStep.h"
#include "CreateObject.h"
#include "Strings.h"

namespace {

constexpr int kStepFailed = 1;
constexpr int kBadCommandLine = 2;
constexpr int kMemberReturnedAnError = 3;

// The members whose result is an error number, 0 meaning done. A script needs
// the exit status to tell a failed conversion or disc change from a done one.
constexpr const char* kErrorNumberMembers[] = {
    "ConvertDesign",   "RotateDesignCW90",     "RotateDesignCCW90", "FlipDesignHorizontally",
    "FlipDesignVertically", "CentreDesign",    "FormatDisc",        "WriteToDisc",
    "ReadFromDisc",    "DeleteFromDisc",
};

bool ReturnsAnErrorNumber(const std::string& member) {
  for (const char* name : kErrorNumberMembers)
    if (rt::EqualsNoCase(member, name)) return true;
  return false;
}

int Fail(int32_t number, const std::string& text, int status = kStepFailed) {
  std::fprintf(stderr, "Error %d: %s\n", number, text.c_str());
  return status;
}

void PrintUsage(std::FILE* out) {
  std::fputs("usage: hoopauto PROGID STEP...\n"
             "       hoopauto /regserver LIBRARY | /unregserver LIBRARY\n"
             "       hoopauto --help [PROGID]\n"
             "STEP: Name=value (set a property) | Name (get a property, or call a member) | Name(arg,...)\n"
             "example: hoopauto Hoopconv.clsTrackset SourceDesign=a.dst DestinationDesign=a.pes ConvertDesign\n"
             "exit status: 0 done; 1 a step failed; 2 a wrong command line; 3 ConvertDesign, a transform or a\n"
             "disc member returned an error number\n",
             out);
  std::vector<com::RegisteredClass> classes = com::RegisteredClasses();
  std::fputs(classes.empty() ? "No class is registered.\n" : "Registered classes (hoopauto --help PROGID lists the members):\n",
             out);
  for (const com::RegisteredClass& c : classes) std::fprintf(out, "  %s\t%s\n", c.progId.c_str(), c.library.c_str());
}

int Usage() {
  PrintUsage(stderr);
  return kBadCommandLine;
}

int Help(int argc, char** argv) {
  if (argc == 2) {
    PrintUsage(stdout);
    return 0;
  }
  if (argc != 3) return Usage();
  std::string text = com::TypeLibraryTextOf(argv[2]);
  if (text.empty()) {
    std::fprintf(stderr, "%s: not a registered class that describes its members\n", argv[2]);
    return kStepFailed;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}

int Registration(const std::string& option, const std::string& library) {
  bool add = rt::EqualsNoCase(option, "/regserver");
  com::HResult hr = add ? com::RegisterLibrary(library) : com::UnregisterLibrary(library);
  if (com::Failed(hr)) {
    std::fprintf(stderr, "%s failed: 0x%08X\n", option.c_str(), static_cast<unsigned>(hr));
    return kStepFailed;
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
    if (ReturnsAnErrorNumber(step->name) && !result.IsEmpty()) {
      int32_t number = result.ToInt32();
      if (number != 0) {
        std::fflush(stdout);
        return Fail(number, rt::ErrorText(number), kMemberReturnedAnError);
      }
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string first = argv[1];
  try {
    if (first == "--help" || first == "-h") return Help(argc, argv);
    if (rt::EqualsNoCase(first, "/regserver") || rt::EqualsNoCase(first, "/unregserver")) {
      if (argc != 3) return Usage();
      return Registration(first, argv[2]);
    }
    if (first[0] == '-') return Usage();
    return RunSteps(first, argc - 2, argv + 2);
  } catch (const rt::RuntimeError& e) {
    return Fail(e.number(), e.description());
  }
}
