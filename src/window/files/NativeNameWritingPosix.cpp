#include "window/files/NativeNameWriting.h"

#include <cerrno>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "window/scheduling/DialogTexts.h"

QString NameOfNativeBytes(const QByteArray& bytes) { return QFile::decodeName(bytes); }

namespace {

// Links followed at the most, as the kernel allows them.
constexpr int MaxLinkDepth = 40;

bool IsLink(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::string LinkTarget(const std::string& link) {
  std::string target(4096, '\0');
  const ssize_t length = readlink(link.c_str(), target.data(), target.size());
  if (length <= 0) return {};
  target.resize(static_cast<std::size_t>(length));
  // A relative target counts from the link's own folder.
  const std::size_t slash = link.rfind('/');
  if (target.front() != '/' && slash != std::string::npos) target = link.substr(0, slash + 1) + target;
  return target;
}

// The file the name leads to through its links, or the last link of a dangling chain's end:
// the file that is replaced, as Qt's own writer replaces the file a link names.
std::string LinkedFile(std::string path) {
  for (int depth = 0; depth < MaxLinkDepth && IsLink(path); ++depth) {
    std::string target = LinkTarget(path);
    if (target.empty()) break;
    path = std::move(target);
  }
  return path;
}

// As for Qt's names: an existing file that is no regular file, or a link on the way through
// /proc (an open descriptor whose file must keep its identity), is written where it is.
bool WriteInPlace(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return true;
  const std::string proc = "/proc/";
  std::string link = path;
  for (int depth = 0; depth < MaxLinkDepth && IsLink(link); ++depth) {
    const std::string target = LinkTarget(link);
    if (link.rfind(proc, 0) == 0 || target.rfind(proc, 0) == 0) return true;
    if (target.empty()) break;
    link = target;
  }
  return false;
}

bool WriteAll(int descriptor, const QByteArray& bytes) {
  const char* next = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = write(descriptor, next, static_cast<std::size_t>(left));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    next += written;
    left -= written;
  }
  return true;
}

bool Fail(QString& germanError, const QString& what, const TFileName& name, const char* reason) {
  germanError = CannotWriteText(what, name.Shown, QString::fromUtf8(reason));
  return false;
}

bool WriteDirectly(const QByteArray& bytes, const std::string& path, const TFileName& name, const QString& what,
                   QString& germanError) {
  // Appending never truncates: a device or pipe has nothing to cut, a file behind a descriptor
  // keeps what was written to it before.
  const int descriptor = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) return Fail(germanError, what, name, CannotCreateFileText);
  const bool written = WriteAll(descriptor, bytes);
  if (close(descriptor) != 0 || !written) return Fail(germanError, what, name, WriteFailedText);
  return true;
}

// A new file beside target, opened for writing with the permissions the target has (a new
// target: those the umask leaves); -1 where none can be made.
int OpenTemporaryBeside(const std::string& target, std::string& temporary) {
  struct stat status {};
  const bool replaces = stat(target.c_str(), &status) == 0;
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target + "." + std::to_string(random() % 1000000000u);
    const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      if (replaces) fchmod(descriptor, status.st_mode & 07777);
      return descriptor;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

} // namespace

bool WriteUnderNativeName(const QByteArray& bytes, const TFileName& name, const QString& what, QString& germanError) {
  germanError.clear();
  const std::string path = name.Native.toStdString();
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
    return Fail(germanError, what, name, TargetIsFolderText);
  if (WriteInPlace(path)) return WriteDirectly(bytes, path, name, what, germanError);

  const std::string target = LinkedFile(path);
  std::string temporary;
  const int descriptor = OpenTemporaryBeside(target, temporary);
  if (descriptor < 0) return Fail(germanError, what, name, CannotCreateFileText);
  const bool written = WriteAll(descriptor, bytes) && fsync(descriptor) == 0;
  if (close(descriptor) != 0 || !written) {
    unlink(temporary.c_str());
    return Fail(germanError, what, name, WriteFailedText);
  }
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    unlink(temporary.c_str());
    return Fail(germanError, what, name, CannotFinishFileText);
  }
  return true;
}
