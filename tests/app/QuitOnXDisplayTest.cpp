// A whole run of the window on a real X server, from start to its normal end: the exit code is
// 0. Under the sanitizers (scripts/test.sh) this is where a leak report would end the run with
// an error, such as the one of the system's D-Bus library that tests/lsan.supp names.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(QuitOnXDisplayTest, AWindowRunEndsWithExitCode0) {
  const QString xvfb = QStandardPaths::findExecutable("Xvfb");
  if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
  QProcess server;
  server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"});
  ASSERT_TRUE(server.waitForStarted(5000));
  QByteArray number;
  QDeadlineTimer deadline(10000);
  while (!number.contains('\n') && !deadline.hasExpired()) {
    server.waitForReadyRead(200);
    number += server.readAllStandardOutput();
  }
  ASSERT_TRUE(number.contains('\n')) << "Xvfb did not start";

  QTemporaryDir folder;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
  environment.insert("QT_QPA_PLATFORM", "xcb");
  environment.remove("WAYLAND_DISPLAY");
  environment.insert("XDG_CONFIG_HOME", folder.filePath("einstellungen"));
  // The X keyboard library strndup()s a length-delimited string, which strict string checks
  // take for an overflow.
  if (environment.contains("ASAN_OPTIONS"))
    environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":strict_string_checks=0");
  QProcess program;
  program.setProcessEnvironment(environment);
  program.start(QString::fromUtf8(PROJECT1_PATH), {"--quit-after-first-paint=" + folder.filePath("erstes.png")});
  const bool finished = program.waitForFinished(45000);
  const QByteArray errors = program.readAllStandardError();
  server.terminate();
  server.waitForFinished(3000);
  ASSERT_TRUE(finished);
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << errors.right(2000).toStdString();
  EXPECT_TRUE(QFile::exists(folder.filePath("erstes.png")));
}

} // namespace
