// The diagnostic console. The Setup runs as a windowed program: what it writes to standard
// output is only worth seeing when it was started for diagnosis.
#pragma once

namespace qm::platform {

// Points descriptor 1 at /dev/null, so everything written to standard output from now on
// goes nowhere. When /dev/null cannot be opened, standard output is left as it is; it is
// never closed.
void discardStandardOutput();

}  // namespace qm::platform
