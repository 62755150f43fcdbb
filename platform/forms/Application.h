#pragma once
// The program's application object. A runtime error raised inside an event
// handler is caught here, once, at the event loop: it is handed to the error
// reporter (which logs and shows it) and the program goes on running.
#include <QApplication>
#include <functional>

#include "RuntimeError.h"

namespace forms {

class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  using ErrorReporter = std::function<void(int number, const std::string& description)>;
  static void SetErrorReporter(ErrorReporter reporter);
  // What notify does with an escaped error; public so that timers and tests share it.
  static void ReportEscapedError(int number, const std::string& description);
};

}  // namespace forms
