#include "app/ProgramConsole.h"

// The arguments are the UTF-8 bytes the terminal passed, and the streams are the terminal's.
std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + (argc > 0 ? 1 : 0), argv + argc}; }

void UseCallerConsole() {}
