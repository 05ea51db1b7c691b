// Points the diagnostic log at its final place once the product record is known.
#pragma once

#include <string>

namespace qm {

class CConfigure;

// For a loaded record: prepares the work folder and sends logger "default" to
// <work folder>/<installer file name>.log. Returns that path; empty (and the logger left
// as it is) when the record is not loaded or the folder cannot be made.
std::string configureDiagnosticLog(const CConfigure& record);

}  // namespace qm
