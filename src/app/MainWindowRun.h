// The main window's part of the start: build the wizard window on this machine, centre
// and show it, and run the message loop on this thread until the window quits it.
#pragma once

namespace qm {

// Returns when the message loop has ended, or at once (with a line on standard error)
// when the skin is damaged or no display can be opened.
void runMainWindow();

}  // namespace qm
