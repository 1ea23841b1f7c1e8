#include "app/ProgramConsole.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <io.h>

#include <windows.h>

namespace {

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
  bytes.pop_back();  // the terminating zero
  return bytes;
}

bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

UINT SavedOutputCodePage = 0;

void RestoreOutputCodePage() {
  if (SavedOutputCodePage != 0) SetConsoleOutputCP(SavedOutputCodePage);
}

} // namespace

// The ANSI argv of the C runtime replaces what the code page lacks with "?"; the UTF-16 command
// line keeps every name, such as C:\Users\Jürgen\Fläche.png.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return {argv + (argc > 0 ? 1 : 0), argv + argc};
  std::vector<std::string> arguments;
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8(wide[i]));
  LocalFree(wide);
  return arguments;
}

void UseCallerConsole() {
  // A program with a window starts without standard handles unless the caller redirected
  // them; then it borrows the console of the cmd.exe or PowerShell it was typed in.
  const bool outputGiven = IsValid(GetStdHandle(STD_OUTPUT_HANDLE));
  const bool errorGiven = IsValid(GetStdHandle(STD_ERROR_HANDLE));
  if ((!outputGiven || !errorGiven) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!outputGiven && std::freopen("CONOUT$", "w", stdout))
      SetStdHandle(STD_OUTPUT_HANDLE, CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                  nullptr, OPEN_EXISTING, 0, nullptr));
    if (!errorGiven && std::freopen("CONOUT$", "w", stderr))
      SetStdHandle(STD_ERROR_HANDLE, CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                 nullptr, OPEN_EXISTING, 0, nullptr));
  }
  // Lines end in "\n" as on Linux: a pipe or a file gets the same bytes, and consoles show both.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The messages are UTF-8; the console shows them so while the program runs, and gets its own
  // code page back afterwards.
  const UINT current = GetConsoleOutputCP();
  if (current != 0 && current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
    SavedOutputCodePage = current;
    std::atexit(RestoreOutputCodePage);
  }
}
