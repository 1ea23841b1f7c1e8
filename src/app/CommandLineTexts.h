#pragma once
// The command line's own texts: the version line and the German usage text.

#include <string>

// "Streifenflaeche <version>".
std::string VersionText();
// The German usage text; names every option but the hidden one, and the exit codes.
std::string HelpText();
