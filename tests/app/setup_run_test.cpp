// Runs the Setup executable as a user would and reads what it leaves behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <thread>

#include "XvfbDisplay.h"
#include "app/SetupStart.h"
#include "support/ChildProcess.h"
#include "support/RefusingPort.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::vector<std::string> linesOf(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The message part of a diagnostic line: after "--[Thread](<id>) ".
std::string messageOf(const std::string& line) {
  auto close = line.find(") ");
  return close == std::string::npos ? line : line.substr(close + 2);
}

// Sets an environment variable (or removes it, for null) for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old) old_ = old;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedVariable() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1); else unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// The Setup runs in a temporary folder of its own (its temporary files and its analytics
// cookie go there). Every service request it makes goes through a proxy address that
// refuses, so it never reaches whatever runs on the built-in service port (a demo, say)
// and always falls back to the skin's record. With a display it opens its window on the
// test's own Xvfb and keeps it open until it is told to stop.
class SetupRunTest : public ::testing::Test {
 protected:
  // Runs the Setup with no display at all, standard error included in the output.
  qm::testing::RunResult runWithoutDisplay(const std::vector<std::string>& arguments) {
    ScopedVariable noDisplay("DISPLAY", nullptr);
    return qm::testing::run(QM_SETUP_EXE, arguments, tmp_.path().string());
  }

  // Starts the Setup on the test's display; null when it cannot be started.
  std::unique_ptr<qm::testing::ChildProcess> startOnDisplay(const std::vector<std::string>& arguments) {
    if (!qm::ui::test::XvfbDisplay::get()) return nullptr;
    return qm::testing::ChildProcess::start(QM_SETUP_EXE, arguments, tmp_.path().string(), true);
  }

  // Waits until the diagnostic log has at least `count` lines; its lines then.
  std::vector<std::string> waitForLogLines(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::vector<std::string> lines = linesOf(logFile());
    while (lines.size() < count && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(50ms);
      lines = linesOf(logFile());
    }
    return lines;
  }

  // A logout's SIGTERM closes the window as the quit message does: exit code 0.
  static int stop(qm::testing::ChildProcess& setup) {
    setup.sendSignal(SIGTERM);
    return setup.wait();
  }

  fs::path logFile() const { return tmp_ / "kestrelio_setup" / "kestrelio_setup5.0.0.0.exe.log"; }

  qm::testing::TempFolder tmp_;
  qm::testing::RefusingPort proxy_;
  ScopedVariable tmpdir_{"TMPDIR", tmp_.path().c_str()};
  ScopedVariable httpProxy_{"http_proxy", proxy_.base().c_str()};
  ScopedVariable httpsProxy_{"https_proxy", proxy_.base().c_str()};
  ScopedVariable noProxy_{"no_proxy", nullptr};
  ScopedVariable noProxyUpper_{"NO_PROXY", nullptr};
};

const char* const kNoFirewallLines =
    "CoCreateInstance failed: 0x80040154\nWindowsFirewallInitialize failed: 0x80040154\n";

}  // namespace

TEST_F(SetupRunTest, LogsTheRecordFromTheBuiltInSkinBesideTheFutureDownload) {
  auto setup = startOnDisplay({});
  ASSERT_TRUE(setup);
  auto lines = waitForLogLines(18);
  EXPECT_EQ(stop(*setup), 0);

  ASSERT_EQ(lines.size(), 18u);
  EXPECT_EQ(messageOf(lines[0]),
            " Request For Product Config -- [Downloader Id]: 32 [Site Id]: 101 [Language Id]: 1033");
  const char* prefixes[] = {" Configure Load From File! ", " [File ContentLength]: ",
                            " [Downloader Id]: 32",       " [SoftWare Id]: 301",
                            " [Site Id]: 101",            " [Language Id]: 1033",
                            " [Software Name]: Quillmarsh Kestrelio",
                            " [Software Version]: 5.0.0.0",
                            " [Remote Path]: http",       " [MD5 String]: ",
                            " [Process Name]: RedUdireRirev.exe",
                            " [Install Url]: ",           " [Banner Url]: ",
                            " [Licensefile Url]: ",       " [Extra Download Url]: http",
                            " [Cnet Download Url]: ",     " [MD5 Extra String]: "};
  for (size_t i = 0; i < std::size(prefixes); ++i)
    EXPECT_EQ(messageOf(lines[i + 1]).rfind(prefixes[i], 0), 0u) << lines[i + 1];
  // date, time with milliseconds, then the thread marker
  EXPECT_TRUE(std::regex_search(lines[0], std::regex(
      R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},\d{3}--\[Thread\]\(\d+\) )")))
      << lines[0];
  // The digest of the installer the built-in record names is part of the record.
  EXPECT_EQ(messageOf(lines[10]).size(), std::string(" [MD5 String]: ").size() + 32);
  // Each query attempt leaves its pair of lines in the trace.
  EXPECT_EQ(linesOf(tmp_ / "QX_GetDownloaderInfo.log").size(), 6u);
}

TEST_F(SetupRunTest, TwoRunsAppendToTheSameLog) {
  for (size_t expected : {18u, 36u}) {
    auto setup = startOnDisplay({});
    ASSERT_TRUE(setup);
    EXPECT_EQ(waitForLogLines(expected).size(), expected);
    EXPECT_EQ(stop(*setup), 0);
  }
}

TEST_F(SetupRunTest, TheDebugConsoleShowsTheStartAndTheRecord) {
  auto setup = startOnDisplay({"debug"});
  ASSERT_TRUE(setup);
  EXPECT_EQ(waitForLogLines(18).size(), 18u);
  EXPECT_EQ(stop(*setup), 0);
  const std::string output = setup->readAll();
  EXPECT_EQ(output.rfind(std::string("test") + kNoFirewallLines, 0), 0u) << output;
  EXPECT_NE(output.find(" Configure Load From File! "), std::string::npos);
}

TEST_F(SetupRunTest, WithoutADisplayItSaysSoAndEndsWithZero) {
  auto debug = runWithoutDisplay({"debug"});
  EXPECT_EQ(debug.exitCode, 0);
  EXPECT_EQ(debug.output.rfind(std::string("test") + kNoFirewallLines, 0), 0u) << debug.output;
  EXPECT_NE(debug.output.find("Quillmarsh Setup: cannot open the main window: no X11 display"), std::string::npos)
      << debug.output;
}

TEST_F(SetupRunTest, OnlyTheExactWordDebugKeepsStandardOutput) {
  for (std::vector<std::string> args : {std::vector<std::string>{"debug "}, {"Debug"}, {"/debug"},
                                        {"debug", "x"}, {}}) {
    auto quiet = runWithoutDisplay(args);
    EXPECT_EQ(quiet.exitCode, 0);
    // Only the line on standard error is left.
    EXPECT_EQ(quiet.output.find("test"), std::string::npos) << (args.empty() ? "(none)" : args[0]);
    EXPECT_EQ(quiet.output.find("firewall"), std::string::npos);
    EXPECT_NE(quiet.output.find("cannot open the main window"), std::string::npos);
  }
}

TEST(CommandLineTest, TheWholeCommandLineIsCompared) {
  const char* exe = "setup";
  std::vector<const char*> debugArgs{exe, "debug"};
  EXPECT_TRUE(qm::wantsConsole(qm::wholeCommandLine(2, const_cast<char**>(debugArgs.data()))));
  std::vector<const char*> twoArgs{exe, "debug", "debug"};
  EXPECT_EQ(qm::wholeCommandLine(3, const_cast<char**>(twoArgs.data())), "debug debug");
  EXPECT_FALSE(qm::wantsConsole("debug debug"));
  EXPECT_FALSE(qm::wantsConsole(""));
}
