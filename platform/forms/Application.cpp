/*
 * Stops exceptions from event handlers at notify, turns each caught one into a number and a text,
 * and passes these to the reporter, or to a message box while none is set.
 */
#include "Application.h"

#include "Dialogs.h"

namespace forms {
namespace {

Application::ErrorReporter& Reporter() {
  static Application::ErrorReporter reporter;
  return reporter;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::SetErrorReporter(ErrorReporter reporter) { Reporter() = std::move(reporter); }

void Application::ReportEscapedError(int number, const std::string& description) {
  SetBusyPointer(false);
  if (Reporter()) {
    Reporter()(number, description);
    return;
  }
  MsgBox("Error: " + std::to_string(number) + "\r\n" + description, vbCritical, "Error");
}

bool Application::notify(QObject* receiver, QEvent* event) {
  // std::bad_alloc is itself a std::exception, so its handler must stand before the general one to
  // keep its own number.
  try {
    return QApplication::notify(receiver, event);
  } catch (const rt::RuntimeError& e) {
    ReportEscapedError(e.number(), e.description());
  } catch (const std::bad_alloc&) {
    ReportEscapedError(rt::kOutOfMemory, rt::ErrorText(rt::kOutOfMemory));
  } catch (const std::exception& e) {
    ReportEscapedError(rt::kInvalidArgument, e.what());
  }
  return true;
}

}  // namespace forms
