// The language the user reads the desktop in, as the environment names it. The Setup
// picks its own language from it when its window first opens.
#pragma once

#include <functional>
#include <string>

namespace qm::platform {

// Reads one environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The messages locale ("de_AT.UTF-8", "ja_JP"), decided the way message catalogues
// decide it: LC_ALL, else LC_MESSAGES, else LANG; the first entry of LANGUAGE goes
// before them unless that locale is "C" or "POSIX" (which ignores LANGUAGE). "C" when
// nothing is set.
std::string messagesLocale(const EnvironmentLookup& lookup);

// The same for this process's environment.
std::string userMessagesLocale();

}  // namespace qm::platform
