// qmdigest FILE [EXPECTED]: computes FILE's MD5 with the engine's installer check
// (CDownLoadImpl::checkMD5, the same code the Setup runs before it starts an installer)
// and prints "<digest>  FILE" like md5sum, so a benchmark can time both on one file.
//
// The check leaves its marker "<version>###<digest>" in FILE.db; the digest is read back
// from there, which also proves that the marker the Setup relies on was written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "DownLoadImpl.h"
#include "logging/DiagnosticLog.h"

namespace {

constexpr const char* kMarkerVersion = "qmdigest";
constexpr const char* kSeparator = "###";

enum ExitCode { kExitMatch = 0, kExitMismatch = 1, kExitUsage = 2, kExitFailed = 3 };

// The engine logs through the diagnostic logger; a timing run wants no log file at all.
void silenceDiagnosticLog() {
  el::Configurations config;
  config.setToDefault();
  config.set(el::Level::Global, el::ConfigurationType::Enabled, "false");
  config.set(el::Level::Global, el::ConfigurationType::ToFile, "false");
  config.set(el::Level::Global, el::ConfigurationType::ToStandardOutput, "false");
  el::Loggers::getLogger("default");
  el::Loggers::reconfigureLogger("default", config);
}

// The digest part of the marker, or empty when the marker is missing or not ours.
std::string digestFromMarker(const std::string& path) {
  std::ifstream marker(path + ".db", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(marker)), std::istreambuf_iterator<char>());
  std::string prefix = std::string(kMarkerVersion) + kSeparator;
  if (text.compare(0, prefix.size(), prefix) != 0) return {};
  std::string digest = text.substr(prefix.size());
  return digest.size() == 32 ? digest : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || argv[1][0] == '\0') {
    std::fputs("usage: qmdigest FILE [EXPECTED]\n"
               "  prints FILE's MD5 as the Setup's installer check computes it; with EXPECTED\n"
               "  (32 lower-case hex digits) exits 0 on a match and 1 otherwise.\n"
               "  Leaves the check's marker file FILE.db behind.\n",
               stderr);
    return kExitUsage;
  }
  silenceDiagnosticLog();
  const std::string path = argv[1];
  const std::string expected = argc == 3 ? argv[2] : "";

  // Any stale marker must not pass for this run's result.
  std::remove((path + ".db").c_str());
  qm::DigestVerdict verdict = qm::CDownLoadImpl::checkMD5(path, expected, "", kMarkerVersion);
  if (verdict.kind() == qm::DigestVerdict::Kind::Error) {
    std::fprintf(stderr, "qmdigest: the check failed on %s: %s\n", path.c_str(), qm::toText(verdict).c_str());
    return kExitFailed;
  }
  std::string digest = digestFromMarker(path);
  if (digest.empty()) {
    std::fprintf(stderr, "qmdigest: the check left no readable marker %s.db\n", path.c_str());
    return kExitFailed;
  }
  std::printf("%s  %s\n", digest.c_str(), path.c_str());
  if (expected.empty()) return kExitMatch;
  return verdict.matched() ? kExitMatch : kExitMismatch;
}
