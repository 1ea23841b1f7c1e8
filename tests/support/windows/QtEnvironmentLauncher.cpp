// Runs a program with Qt's environment variables set, under Wine: Wine leaves every QT_*
// variable of the Linux environment out of the Windows one (they would confuse a Windows Qt),
// so the tests' QT_QPA_PLATFORM and QT_SCALE_FACTOR are handed over as arguments instead.
// The program gets a desktop of its own: the active window is one per desktop, and test
// programs running side by side would take it from each other.
// Usage: qt_environment <count> NAME=VALUE... <program> <arguments>...
// Exits with the program's exit code; 127 when it cannot be started.

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

// One argument quoted so that CommandLineToArgvW and the C runtime read it back unchanged.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(2 * backslashes, L'\\');
  quoted.push_back(L'"');
  return quoted;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 127;
  const int count = std::wcstol(argv[1], nullptr, 10);
  if (count < 0 || 2 + count >= argc) return 127;
  for (int i = 2; i < 2 + count; ++i) {
    std::wstring pair = argv[i];
    const std::size_t equals = pair.find(L'=');
    if (equals == std::wstring::npos) return 127;
    SetEnvironmentVariableW(pair.substr(0, equals).c_str(), pair.substr(equals + 1).c_str());
  }
  std::wstring commandLine;
  for (int i = 2 + count; i < argc; ++i) {
    if (!commandLine.empty()) commandLine.push_back(L' ');
    commandLine += Quoted(argv[i]);
  }
  std::wstring desktop = L"streifenflaeche-test-" + std::to_wstring(GetCurrentProcessId());
  HDESK ownDesktop = CreateDesktopW(desktop.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (ownDesktop) startup.lpDesktop = desktop.data();
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return 127;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 127;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  if (ownDesktop) CloseDesktop(ownDesktop);
  return static_cast<int>(exitCode);
}
