// The start of the Setup process: the console decision, the single-instance guard, the
// firewall step, then the main window and its message loop. The exit code is 0 in every
// case.
#pragma once

#include <string>

#include "app/MainWindowRun.h"

namespace qm {

// The command line as the entry point sees it: the arguments after the program's name,
// joined by single blanks.
std::string wholeCommandLine(int argc, char** argv);

// Only the whole command line "debug" (exactly) keeps the diagnostic console.
bool wantsConsole(const std::string& commandLine);

// Runs the Setup; ends the process itself (exit code 0) unless another Setup's window
// was found, then it answers 0.
int runSetup(int argc, char** argv, const SetupTuning& tuning = {});

}  // namespace qm
