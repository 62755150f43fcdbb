#pragma once
// Message boxes, the input box and the common colour and Save As dialogs as
// services: the program calls them like the runtime's functions, and tests
// answer them through hooks instead of a person. Every text is shown as plain
// text, so a file name never renders as markup.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace forms {

// Buttons and icons, combined by addition as the runtime does.
enum MsgBoxStyle : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbRetry = 4, vbYes = 6, vbNo = 7 };

struct MessageRequest {
  std::string text;
  int style = vbOKOnly;
  std::string title;
};

struct InputRequest {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

struct SaveAsRequest {
  std::string title;
  std::string initialFolder;
  std::string fileName;
  std::string filter;            // "caption|pattern|caption|pattern..."
  std::string defaultExtension;
  // The full path the accepted name stands for, given the chosen entry of
  // the filter (0-based; -1 when none was chosen); run before the dialog asks
  // about replacing a file, so it asks about the file that will be written.
  // Empty: the name as accepted, with defaultExtension when it has none.
  std::function<std::string(const std::string& path, int filterIndex)> completeName;
};

// What the user accepted in a Save As dialog: the path as typed or picked and
// the chosen entry of the filter.
struct SaveAsAnswer {
  SaveAsAnswer(std::string typedPath, int chosenFilter = -1) : path(std::move(typedPath)), filterIndex(chosenFilter) {}
  std::string path;
  int filterIndex;
};

// A colour as the program keeps it: 0x00BBGGRR.
using ColourValue = uint32_t;

struct DialogHooks {
  std::function<int(const MessageRequest&)> message;
  std::function<std::optional<std::string>(const InputRequest&)> input;  // nullopt = cancelled
  std::function<std::optional<ColourValue>(ColourValue initial)> colour;  // nullopt = cancelled
  std::function<std::optional<SaveAsAnswer>(const SaveAsRequest&)> saveAs;
};

DialogHooks& Dialogs();  // empty hooks: real dialogs are shown

int MsgBox(const std::string& text, int style = vbOKOnly, const std::string& title = "");
// The typed answer; "" when the user cancels, as the runtime's input box gives.
std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText);
std::optional<ColourValue> ChooseColour(QWidget* owner, ColourValue initial, const std::vector<ColourValue>& custom);
// The full path to write, completed by the request's completeName; nullopt
// when the user cancels.
std::optional<std::string> SaveAsDialog(QWidget* owner, const SaveAsRequest& request);

// The pointer over every window: the hourglass while a long command runs.
void SetBusyPointer(bool busy);
bool BusyPointer();

}  // namespace forms
