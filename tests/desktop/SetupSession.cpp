/*
 * Builds one Setup test session: it starts the vendor-service with a hits file, puts a
 * ServiceProxy in front of it, and sets the environment variables that a Setup started later will
 * inherit. Every variable change first saves the old value, and the destructor puts the values
 * back in reverse order. After the Setup runs, its log file and the service's recorded hits are
 * read back as text and as events.
 */
#include "SetupSession.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/Files.h"

namespace qm::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The Setup's log file, under the session's TMPDIR.
constexpr const char* kLogName = "kestrelio_setup/kestrelio_setup5.0.0.0.exe.log";

// "%41b+c" as the form encoding means it: "Ab c".
std::string formDecoded(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      // The two characters are read as hexadecimal, so "%41" gives 'A'.
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The value of the first '&'-separated field that starts with name=, decoded; for "ea=x&el=y", the
// name "el" gives "y", and a missing field gives an empty string.
std::string formField(const std::string& hit, const std::string& name) {
  std::istringstream fields(hit);
  for (std::string field; std::getline(fields, field, '&');) {
    if (field.rfind(name + "=", 0) == 0) return formDecoded(field.substr(name.size() + 1));
  }
  return {};
}

}  // namespace

SetupSession::SetupSession(Options options) {
  const fs::path served = folder_ / "served";
  fs::create_directories(served);
  // The served folder holds one copy of the sample installer.
  fs::copy_file(SAMPLE_INSTALLER, served / fs::path(SAMPLE_INSTALLER).filename());
  fs::create_directories(folder_ / "tmp");
  std::vector<std::string> args{"--port", "0", "--quiet", "--files", served.string(),
                                "--hits", (folder_ / "hits.txt").string()};
  // --rate is passed only for a positive rate; otherwise the service's own default applies.
  if (options.rate > 0) {
    args.push_back("--rate");
    args.push_back(std::to_string(options.rate));
  }
  service_ = ChildProcess::start(VENDOR_SERVICE_EXE, args);
  const std::string prefix = "listening on ";
  std::optional<std::string> line = service_ ? service_->readLine(10s) : std::nullopt;
  // Without the "listening on " line within 10 s the constructor throws, and nothing is changed in
  // the environment.
  if (!line || line->rfind(prefix, 0) != 0) throw std::runtime_error("the vendor-service did not start");
  proxy_ = std::make_unique<ServiceProxy>(line->substr(prefix.size()));

  // What the Setups started from here inherit.
  setVariable("TMPDIR", (folder_ / "tmp").string());
  setVariable("http_proxy", proxy_->base());
  // Clearing no_proxy and NO_PROXY leaves no host exempted from http_proxy.
  setVariable("no_proxy", std::nullopt);
  setVariable("NO_PROXY", std::nullopt);
  // The Setup's language comes from LANG alone, since LC_ALL and LC_MESSAGES, which would override
  // it, are cleared.
  setVariable("LANG", options.locale);
  setVariable("LC_ALL", std::nullopt);
  setVariable("LC_MESSAGES", std::nullopt);
  setVariable("XDG_CONFIG_HOME", (folder_ / "config").string());
}

SetupSession::~SetupSession() {
  // A Setup that is still running is killed, so it does not outlive the session's service and
  // proxy.
  if (setup_ && setup_->waitFor(0ms) == platform::WaitOutcome::StillRunning) setup_->kill();
  if (service_) service_->terminate();
  // Restoring in reverse order means a variable set twice ends up with the value it had before the
  // first change.
  for (auto saved = savedVariables_.rbegin(); saved != savedVariables_.rend(); ++saved) {
    if (saved->second) setenv(saved->first.c_str(), saved->second->c_str(), 1);
    else unsetenv(saved->first.c_str());
  }
}

void SetupSession::setVariable(const std::string& name, const std::optional<std::string>& value) {
  const char* old = std::getenv(name.c_str());
  // The old value is saved before the change, with unset recorded as nullopt.
  savedVariables_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
  if (value) setenv(name.c_str(), value->c_str(), 1);
  else unsetenv(name.c_str());
}

std::unique_ptr<platform::IRunningProcess> SetupSession::startSetup() const {
  platform::LaunchRequest request;
  request.program = SETUP_UNDER_TEST_EXE;
  // The Setup gets its registry folder and "debug" as arguments, and runs inside the session
  // folder.
  request.arguments = {(folder_ / "registry").string(), "debug"};
  request.workingFolder = folder_.path().string();
  int error = 0;
  return platform::PosixProcessLauncher::instance().start(request, &error);
}

bool SetupSession::start() {
  setup_ = startSetup();
  return setup_ != nullptr;
}

std::optional<int> SetupSession::waitForExit(std::chrono::milliseconds timeout) {
  // Gives nullopt when no Setup was started or it has not exited within the timeout.
  if (!setup_ || setup_->waitFor(timeout) != platform::WaitOutcome::Exited) return std::nullopt;
  return setup_->exitCode();
}

bool SetupSession::running() { return setup_ && setup_->waitFor(0ms) == platform::WaitOutcome::StillRunning; }

std::string SetupSession::log() const { return readFile(folder_ / "tmp" / kLogName); }

bool SetupSession::logHas(const std::string& text) const { return log().find(text) != std::string::npos; }

std::vector<SentEvent> SetupSession::events() const {
  std::ifstream hits(folder_ / "hits.txt");
  std::vector<SentEvent> events;
  // Each line of the hits file is one hit; its "ea" and "el" fields become the event's two values.
  for (std::string hit; std::getline(hits, hit);) events.push_back({formField(hit, "ea"), formField(hit, "el")});
  return events;
}

std::vector<std::string> SetupSession::actions() const {
  std::vector<std::string> actions;
  for (const SentEvent& event : events()) actions.push_back(event.action);
  return actions;
}

}  // namespace qm::testing
