// The command line of the Kestrelio installer. It speaks both switch dialects the Setup
// knows, one argument per switch, in any order:
//   Inno Setup style: /VERYSILENT /SILENT /SP- /NORESTART /SUPPRESSMSGBOXES /DIR=<folder>/
//                     /LANG=<code> /LOG[=<path>]
//   NSIS style:       /S /NORESTART /D=<folder> /LANG=<code>
// Inno Setup switch names ignore letter case; the NSIS ones (/S, /D=) are exact.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrelio {

struct InstallerSwitches {
  bool silent = false;           // no progress on standard output
  std::string folder;            // absolute, without trailing '/'; empty: the default folder
  std::string languageCode;      // as given; empty when no /LANG= was given
  bool log = false;              // /LOG or /LOG=<path>
  std::string logPath;           // empty with a bare /LOG: the default log file
};

struct SwitchParseResult {
  std::optional<InstallerSwitches> switches;  // empty on a bad command line
  std::string error;                          // why, when empty (the first fault found)
  std::string logPath;                        // the /LOG= path, even on a bad command line
};

SwitchParseResult parseInstallerSwitches(const std::vector<std::string>& args);

// The language of an installer code ("de") or an NSIS language identifier ("1031"),
// as the installer code; "en" for anything unknown.
std::string normaliseLanguage(const std::string& code, bool* known = nullptr);

}  // namespace kestrelio
