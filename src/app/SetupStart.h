// The start of the Setup process: the console decision, the skin, the product record and
// the diagnostic log.
#pragma once

#include <string>

namespace qm {

// The command line as the entry point sees it: the arguments after the program's name,
// joined by single blanks.
std::string wholeCommandLine(int argc, char** argv);

// Only the whole command line "debug" (exactly) keeps the diagnostic console.
bool wantsConsole(const std::string& commandLine);

// Runs the Setup; returns the process exit code.
int runSetup(int argc, char** argv);

}  // namespace qm
