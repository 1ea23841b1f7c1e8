#pragma once
// The console and the arguments of a run from the command line, as the system hands them over.

#include <string>
#include <vector>

// The arguments after the program's name, in UTF-8 whatever the system's code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Makes standard output and standard error reach the console the program was started from,
// where the system gives a program with a window none of its own, and makes the console show
// UTF-8 (the umlauts of the messages) until the program ends.
void UseCallerConsole();
