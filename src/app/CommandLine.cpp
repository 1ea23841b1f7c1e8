#include "app/CommandLine.h"

#include <QApplication>
#include <QtGlobal>

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLineTexts.h"
#include "app/ConsoleDialogs.h"
#include "app/ExitCodes.h"
#include "app/HeadlessPlatform.h"
#include "app/IntegralRun.h"
#include "app/PictureRun.h"
#include "app/PictureScale.h"
#include "app/ProgramConsole.h"
#include "app/StandardOutput.h"
#include "app/TableRun.h"
#include "platform/Dialogs.h"
#include "window/scheduling/HandlerGuard.h"

namespace {

// Text the user asked for, on standard output.
int PrintText(const std::string& text) {
  if (WriteStandardOutput(text)) return ecSuccess;
  std::cerr << StandardOutputFailedText << '\n';
  return ecFailed;
}

// The runs without a window. Text on the picture needs the application object; the headless
// platform needs no display, and no widget is made.
int RunOffscreen(char* programName, const TCommandLine& line) {
  qputenv("QT_QPA_PLATFORM", HeadlessPlatform());
  UsePictureScale(line.Scale);
  // Standard error carries the program's own messages; Qt's notes about the surroundings
  // (no runtime folder, limits of the offscreen platform) stay out of it.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << message.toStdString() << '\n';
  });
  TConsoleDialogs dialogs(std::cerr);
  int applicationArgc = 1;
  char* applicationArgv[] = {programName, nullptr};
  TGuardedApplication application(applicationArgc, applicationArgv, dialogs);
  QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
  if (line.Integral) return RunIntegral(line, dialogs);
  if (line.Table) return RunTable(line, dialogs);
  return RunPicture(line, dialogs);
}

} // namespace

std::optional<int> RunWithoutWindow(int argc, char** argv, TCommandLine& line) noexcept {
  std::vector<std::string> arguments;
  try {
    arguments = ProgramArguments(argc, argv);
  } catch (...) {
    std::cerr << InternalErrorWithoutMessageText << '\n';
    return ecFailed;
  }
  return RunWithoutWindow(arguments, argv[0], line);
}

std::optional<int> RunWithoutWindow(const std::vector<std::string>& arguments, char* programName,
                                    TCommandLine& line) noexcept {
  try {
    std::string error;
    // Only a run with options talks to a console; the window alone never opens one.
    if (!arguments.empty()) UseCallerConsole();
    if (!ParseCommandLine(arguments, line, error)) {
      std::cerr << error << '\n';
      return ecBadInput;
    }
    if (line.Help) return PrintText(HelpText());
    if (line.Version) return PrintText(VersionText() + '\n');
    if (!RunsWithoutWindow(line)) return std::nullopt;
    return RunOffscreen(programName, line);
  } catch (const std::exception& e) {
    std::cerr << InternalErrorText(e.what()) << '\n';
  } catch (...) {
    std::cerr << InternalErrorWithoutMessageText << '\n';
  }
  return ecFailed;
}
