#pragma once
// The built program run as the user runs it, from the command-line tests.

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

struct TProgramRun {
  bool Finished = false;
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};

// Runs the built program with arguments. No display is reachable and the platform is the
// X one, so any attempt to open a window would fail the run.
inline TProgramRun RunProgram(const QStringList& arguments, const QString& standardOutputFile = {}) {
  QProcess process;
  if (!standardOutputFile.isEmpty()) process.setStandardOutputFile(standardOutputFile);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  environment.insert("QT_QPA_PLATFORM", "xcb");
  process.setProcessEnvironment(environment);
  process.start(QString::fromUtf8(PROJECT1_PATH), arguments);
  TProgramRun run;
  run.Finished = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit;
  run.ExitCode = process.exitCode();
  run.Out = process.readAllStandardOutput().toStdString();
  run.Err = process.readAllStandardError().toStdString();
  return run;
}

inline QStringList FilesIn(const QTemporaryDir& folder) {
  return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
}
