// The diagnostic console. The Setup runs as a windowed program: what it writes to standard
// output is only worth seeing when it was started for diagnosis.
#pragma once

namespace qm::platform {

// Sends everything written to standard output from now on nowhere.
void discardStandardOutput();

}  // namespace qm::platform
