// The program entry: the command line first; then the presentation size, the application
// object with Qt's texts in German and its title, the main window with its classroom extras
// and the event loop.

#include "app/CommandLine.h"
#include "app/FirstPaintWatch.h"
#include "platform/Dialogs.h"
#include "window/extras/ClassroomExtras.h"
#include "window/extras/PresentationSize.h"
#include "window/extras/Translation.h"
#include "window/form/ButtonGlyphs.h"
#include "window/form/Unit1.h"
#include "window/scheduling/HandlerGuard.h"
#include "window/scheduling/QtDialogs.h"
#include "window/scheduling/SaveDialogs.h"

int main(int argc, char** argv) {
  TCommandLine commandLine;
  if (const std::optional<int> exitCode = RunWithoutWindow(argc, argv, commandLine)) return *exitCode;

  // The size chosen in the plot menu, which Qt takes only before the application object.
  ApplySavedPresentationSize();
  // Holds no Qt object until a box opens, so it may come before the application object.
  TQtDialogs dialogs;
  TQtSaveDialogs saveDialogs;
  TGuardedApplication application(argc, argv, dialogs);
  InstallGermanQtTexts(application);
  // Only the name, not a display name: Qt would append a display name to every caption.
  QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
  QApplication::setWindowIcon(ProgramIcon());

  TForm1 form(dialogs);
  InstallClassroomExtras(form, saveDialogs);
  form.show();
  QuitAfterFirstPaint(form, commandLine);
  return application.exec();
}
