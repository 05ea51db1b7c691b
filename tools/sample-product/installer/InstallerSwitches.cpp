#include "InstallerSwitches.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace kestrelio {

namespace {

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Windows callers quote folders ("/DIR=\"C:\\x\\\""); one argument per switch makes the
// quotes unnecessary here, but a pair that survived is not part of the name.
std::string unquote(std::string value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// The folder switch ends with a separator ("/DIR=<folder>/"); the root stays "/".
std::optional<std::string> folderValue(const std::string& raw, std::string& error) {
  std::string folder = unquote(raw);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.empty()) {
    error = "empty installation folder";
    return std::nullopt;
  }
  if (folder.front() != '/') {
    error = "installation folder is not an absolute path: " + folder;
    return std::nullopt;
  }
  if (folder.find('\0') != std::string::npos) {
    error = "installation folder contains a zero byte";
    return std::nullopt;
  }
  return folder;
}

bool startsWithNoCase(const std::string& arg, const std::string& prefix) {
  return arg.size() >= prefix.size() && upper(arg.substr(0, prefix.size())) == prefix;
}

}  // namespace

SwitchParseResult parseInstallerSwitches(const std::vector<std::string>& args) {
  SwitchParseResult result;
  InstallerSwitches sw;
  bool innoFolder = false;
  bool nsisFolder = false;
  // Every argument is looked at, so the /LOG= path is known even after a fault.
  auto fail = [&](std::string why) {
    if (result.error.empty()) result.error = std::move(why);
  };
  for (const std::string& arg : args) {
    const std::string name = upper(arg);
    if (name == "/VERYSILENT" || name == "/SILENT" || arg == "/S") {
      sw.silent = true;
    } else if (name == "/SP-" || name == "/NORESTART" || name == "/SUPPRESSMSGBOXES") {
      // No start prompt, no restart and no message boxes: a console installer has none.
    } else if (startsWithNoCase(arg, "/DIR=") || arg.rfind("/D=", 0) == 0) {
      const bool inno = startsWithNoCase(arg, "/DIR=");
      std::string error;
      auto folder = folderValue(arg.substr(inno ? 5 : 3), error);
      if (!folder) {
        fail(error);
        continue;
      }
      (inno ? innoFolder : nsisFolder) = true;
      sw.folder = *folder;
    } else if (startsWithNoCase(arg, "/LANG=")) {
      sw.languageCode = unquote(arg.substr(6));
    } else if (name == "/LOG") {
      sw.log = true;
      sw.logPath.clear();
    } else if (startsWithNoCase(arg, "/LOG=")) {
      sw.logPath = unquote(arg.substr(5));
      sw.log = !sw.logPath.empty();
      if (!sw.log) fail("empty log path");
    } else {
      fail("unknown switch: " + arg);
    }
  }
  // Two folder switches of different dialects leave it unclear which folder was meant.
  if (innoFolder && nsisFolder) fail("both /DIR= and /D= given");
  result.logPath = sw.logPath;
  if (result.error.empty()) result.switches = std::move(sw);
  return result;
}

std::string normaliseLanguage(const std::string& code, bool* known) {
  static constexpr std::array<std::pair<const char*, const char*>, 11> kLanguages{{
      {"en", "1033"}, {"ja", "1041"}, {"zhcn", "1028"}, {"es", "1034"}, {"de", "1031"},
      {"fr", "1036"}, {"ru", "1049"}, {"pt", "1046"}, {"ar", "1025"}, {"it", "1040"},
      {"zhtw", "32772"}}};
  std::string lower = code;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [installerCode, nsisId] : kLanguages) {
    if (lower == installerCode || lower == nsisId) {
      if (known) *known = true;
      return installerCode;
    }
  }
  if (known) *known = false;
  return "en";
}

}  // namespace kestrelio
