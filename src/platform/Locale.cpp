/*
 * Picks the messages locale from LC_ALL, then LC_MESSAGES, then LANG, and falls back to C. The
 * lookup is passed in, so callers can supply their own environment.
 */
#include "Locale.h"

#include <cstdlib>

namespace qm::platform {

namespace {

std::string valueOf(const EnvironmentLookup& lookup, const char* name) {
  const char* value = lookup(name);
  return value ? value : "";
}

bool isPlainC(const std::string& locale) {
  return locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

}  // namespace

std::string messagesLocale(const EnvironmentLookup& lookup) {
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = valueOf(lookup, name);
    if (!locale.empty()) break;
  }
  if (locale.empty()) locale = "C";
  // LANGUAGE is not consulted for a C or POSIX locale.
  if (isPlainC(locale)) return locale;

  // LANGUAGE is a priority list ("de_AT:de:en"); its first entry is the language shown.
  const std::string priorities = valueOf(lookup, "LANGUAGE");
  // Example: LANGUAGE=de_AT:de gives de_AT. An unset LANGUAGE, or one starting with ':', falls
  // back to the locale.
  const std::string first = priorities.substr(0, priorities.find(':'));
  return first.empty() ? locale : first;
}

std::string userMessagesLocale() {
  return messagesLocale([](const char* name) { return std::getenv(name); });
}

}  // namespace qm::platform
