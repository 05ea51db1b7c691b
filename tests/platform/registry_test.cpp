/*
 * Tests RegistryStore, a store kept in files that mimics a two-hive registry, one folder per hive
 * given to its constructor. Key paths use backslashes and match regardless of letter case and
 * stray separators; values are typed as text or lists of text. A write builds a ".tmp" file beside
 * the hive file before it replaces it, so readers and other processes see the old or the new
 * contents and never a mix; these tests cover round trips, a damaged file, a failed write, two
 * writers at once and writers killed at any moment.
 */
#include "platform/Registry.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/Files.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace qm::platform;
using ::testing::HasSubstr;
using qm::testing::readFile;
using qm::testing::writeFile;

namespace {

// Both key paths are already there in a new store, as the first test shows.
const char* const kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char* const kSessionManager = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

class RegistryTest : public ::testing::Test {
 protected:
  // Each call builds a fresh store over the same two folders, so a second store can only see what
  // the first put on disk.
  RegistryStore makeStore() {
    return RegistryStore((dir_ / "machine").string(), (dir_ / "user").string());
  }
  qm::testing::TempFolder dir_;
};

TEST_F(RegistryTest, NewStoreHoldsTheKeysEveryMachineHas) {
  // Built-in keys exist without any file on disk; parents of a built-in key exist too.
  RegistryStore store = makeStore();
  EXPECT_TRUE(store.keyExists(Hive::LocalMachine, kUninstall));
  EXPECT_TRUE(store.keyExists(Hive::LocalMachine, kSessionManager));
  EXPECT_TRUE(store.keyExists(Hive::LocalMachine, "SOFTWARE\\Microsoft"));
  EXPECT_FALSE(store.keyExists(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13"));
  std::vector<std::string> pending;
  // A value under a built-in key is absent until written.
  EXPECT_FALSE(store.readMultiString(Hive::LocalMachine, kSessionManager,
                                     "PendingFileRenameOperations", &pending));
  // Reading creates nothing on disk.
  EXPECT_FALSE(fs::exists(dir_ / "machine"));
}

TEST_F(RegistryTest, TextValuesSurviveARoundTripThroughAnotherStore) {
  // The texts hold an empty string, a tab, a newline with a carriage return, percent signs, a
  // backslash, non-ASCII bytes and a trailing tab, all of which a line-based file would break on
  // if stored raw.
  const char* const texts[] = {"", "plain", "tab\there", "line\nbreak\r\n", "100% sure %25",
                               "back\\slash", "Kestrelio \xe4\xb8\xad\xe6\x96\x87", "end\t"};
  {
    // The writer goes out of scope before the reader is built, so every value must come back from
    // the file.
    RegistryStore writer = makeStore();
    int n = 0;
    for (const char* text : texts) {
      ASSERT_TRUE(writer.writeString(Hive::CurrentUser, "Software\\Quillmarsh\\Pivvora",
                                     "v" + std::to_string(n++), text));
    }
  }
  RegistryStore reader = makeStore();
  int n = 0;
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // "stale" must be replaced, so a successful read overwrites out.
    std::string out = "stale";
    ASSERT_TRUE(reader.readString(Hive::CurrentUser, "Software\\Quillmarsh\\Pivvora",
                                  "v" + std::to_string(n++), &out));
    EXPECT_EQ(out, text);
  }
}

TEST_F(RegistryTest, MultiStringsKeepEmptyEntriesAndOrder) {
  RegistryStore store = makeStore();
  // An empty list, a list of one empty string and one of two empty strings are all different and
  // must come back different, with order kept.
  const std::vector<std::vector<std::string>> lists = {
      {}, {""}, {"", ""}, {"\\??\\/opt/a", "", "\\??\\/opt/b", "!"}, {"x\ty", "%"}};
  for (const auto& list : lists) {
    ASSERT_TRUE(store.writeMultiString(Hive::LocalMachine, kSessionManager,
                                       "PendingFileRenameOperations", list));
    // The stale entry must be replaced, not appended to.
    std::vector<std::string> out = {"stale"};
    ASSERT_TRUE(store.readMultiString(Hive::LocalMachine, kSessionManager,
                                      "PendingFileRenameOperations", &out));
    EXPECT_EQ(out, list);
  }
}

TEST_F(RegistryTest, KeysAndValueNamesIgnoreLetterCaseAndStraySeparators) {
  RegistryStore store = makeStore();
  ASSERT_TRUE(store.writeString(Hive::LocalMachine,
                                "SoftWare\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillmarsh Kestrelio",
                                "RequestTooMuchTimes", "3"));
  std::string out;
  // Leading and trailing backslashes and all-lower-case names still reach the key and value
  // written above.
  EXPECT_TRUE(store.readString(Hive::LocalMachine,
                               "\\software\\MICROSOFT\\windows\\currentversion\\uninstall\\quillmarsh kestrelio\\",
                               "requesttoomuchtimes", &out));
  EXPECT_EQ(out, "3");
  // Overwriting under another spelling replaces the value instead of adding a second one.
  ASSERT_TRUE(store.writeString(Hive::LocalMachine,
                                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillmarsh Kestrelio",
                                "REQUESTTOOMUCHTIMES", "4"));
  EXPECT_TRUE(store.readString(Hive::LocalMachine,
                               "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillmarsh Kestrelio",
                               "RequestTooMuchTimes", &out));
  EXPECT_EQ(out, "4");
  // The first spelling is gone from the hive file, so a single entry remains and not two.
  EXPECT_EQ(readFile(store.hiveFile(Hive::LocalMachine)).find("RequestTooMuchTimes"),
            std::string::npos);
  // Hives are separate.
  EXPECT_FALSE(store.readString(Hive::CurrentUser,
                                "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quillmarsh Kestrelio",
                                "RequestTooMuchTimes", &out));
}

TEST_F(RegistryTest, TheThirtyTwoBitViewNamesTheSameKey) {
  RegistryStore store = makeStore();
  // A built-in key is found through the WOW6432Node segment directly under SOFTWARE, so that
  // segment is dropped when the path is looked up.
  EXPECT_TRUE(store.keyExists(Hive::LocalMachine,
                              "SoftWare\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall"));
  // A value written through the segment is read back through the plain path.
  ASSERT_TRUE(store.writeString(
      Hive::LocalMachine,
      "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{Quillmarsh Kestrelio}_is1",
      "Inno Setup: Language", "zhtw"));
  std::string out;
  EXPECT_TRUE(store.readString(
      Hive::LocalMachine, std::string(kUninstall) + "\\{Quillmarsh Kestrelio}_is1",
      "Inno Setup: Language", &out));
  EXPECT_EQ(out, "zhtw");
  // Only directly under SOFTWARE; elsewhere the segment is an ordinary name.
  EXPECT_FALSE(store.keyExists(Hive::LocalMachine, "SYSTEM\\Wow6432Node\\CurrentControlSet"));
}

TEST_F(RegistryTest, AValueReadWithTheOtherTypeFails) {
  RegistryStore store = makeStore();
  ASSERT_TRUE(store.writeString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", "abc"));
  ASSERT_TRUE(store.writeMultiString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "list", {"a"}));
  std::vector<std::string> list;
  // Each read of the wrong type fails, and text keeps "untouched", so a failed read leaves out as
  // it was.
  std::string text = "untouched";
  EXPECT_FALSE(store.readMultiString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", &list));
  EXPECT_FALSE(store.readString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "list", &text));
  EXPECT_EQ(text, "untouched");
}

TEST_F(RegistryTest, CreateKeyMakesParentsAndDeleteValueRemovesOnlyThatValue) {
  RegistryStore store = makeStore();
  // createKey makes every missing parent, and the parent is found under an all-lower-case path.
  ASSERT_TRUE(store.createKey(Hive::CurrentUser, "Software\\Bramblecot\\Framewright"));
  EXPECT_TRUE(store.keyExists(Hive::CurrentUser, "software\\bramblecot"));
  ASSERT_TRUE(store.writeString(Hive::CurrentUser, "Software\\Bramblecot\\Framewright",
                                "kCurrentLanguage", "English"));
  ASSERT_TRUE(store.writeString(Hive::CurrentUser, "Software\\Bramblecot\\Framewright", "other", "x"));
  EXPECT_TRUE(store.deleteValue(Hive::CurrentUser, "Software\\Bramblecot\\Framewright",
                                "KCURRENTLANGUAGE"));
  // The value is already gone, so a second delete answers false; a key that does not exist also
  // answers false.
  EXPECT_FALSE(store.deleteValue(Hive::CurrentUser, "Software\\Bramblecot\\Framewright",
                                 "kCurrentLanguage"));
  EXPECT_FALSE(store.deleteValue(Hive::CurrentUser, "Software\\Missing", "x"));
  std::string out;
  EXPECT_FALSE(store.readString(Hive::CurrentUser, "Software\\Bramblecot\\Framewright",
                                "kCurrentLanguage", &out));
  EXPECT_TRUE(store.readString(Hive::CurrentUser, "Software\\Bramblecot\\Framewright", "other", &out));
  // Deleting a value keeps its key and its other values.
  EXPECT_TRUE(store.keyExists(Hive::CurrentUser, "Software\\Bramblecot\\Framewright"));
}

TEST_F(RegistryTest, ADamagedFileIsReportedReadAsNewAndKeptAsideOnWrite) {
  RegistryStore store = makeStore();
  ASSERT_TRUE(store.writeString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", "g1"));
  const std::string hive = store.hiveFile(Hive::LocalMachine);
  // good is the hive text after one write; each damaged text below is cut from it.
  const std::string good = readFile(hive);
  // The fourth swaps the name "guid" for one holding a percent sign that is not followed by two
  // hex digits.
  const std::string damagedTexts[] = {
      good.substr(0, good.size() / 2),          // cut short
      good.substr(0, good.rfind("end")),        // no end line
      "garbage\n",                              // no header
      good.substr(0, good.find("guid")) + "g%Zd" + good.substr(good.find("guid") + 4),
  };
  std::vector<std::string> keptAside;
  for (const std::string& damaged : damagedTexts) {
    SCOPED_TRACE(damaged);
    writeFile(hive, damaged);
    std::vector<std::string> reports;
    // The reporter is set again each round, and its first line must name the damaged hive file.
    store.setDamageReporter([&](const std::string& line) { reports.push_back(line); });
    std::string out;
    // A damaged file reads as a new store: the old value is gone but built-in keys are still
    // there.
    EXPECT_FALSE(store.readString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", &out));
    EXPECT_TRUE(store.keyExists(Hive::LocalMachine, kUninstall));
    ASSERT_FALSE(reports.empty());
    EXPECT_THAT(reports[0], HasSubstr(hive));

    // This write succeeds over the damaged file and moves it aside under a name starting with
    // "hive.reg.damaged-" in the same folder.
    ASSERT_TRUE(store.writeString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "user_id", "7"));
    // Every damaged copy so far is still there, however quickly they came.
    keptAside.push_back(damaged);
    std::vector<std::string> found;
    // Each round adds one copy, and all copies so far must be there, so no copy's name clashed
    // with an earlier one.
    for (const auto& entry : fs::directory_iterator(dir_ / "machine")) {
      if (entry.path().filename().string().rfind("hive.reg.damaged-", 0) == 0) {
        found.push_back(readFile(entry.path()));
      }
    }
    EXPECT_THAT(found, ::testing::UnorderedElementsAreArray(keptAside));
    EXPECT_TRUE(store.readString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "user_id", &out));
    // guid is written again so the next round's failed read is caused only by that round's damage.
    ASSERT_TRUE(store.writeString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", "g1"));
  }
}

TEST_F(RegistryTest, AFailedWriteLeavesThePreviousValues) {
  RegistryStore store = makeStore();
  ASSERT_TRUE(store.writeString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", "old"));
  // A folder where the temporary file should go makes the write fail.
  fs::create_directory(store.hiveFile(Hive::LocalMachine) + ".tmp");
  // The write answers false, and since the hive file was never replaced the old value stays
  // readable.
  EXPECT_FALSE(store.writeString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", "new"));
  std::string out;
  ASSERT_TRUE(store.readString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", &out));
  EXPECT_EQ(out, "old");
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNoValue) {
  // 60 distinct values per child, 120 in all; a write based on a stale copy of the file would drop
  // some of the other child's values.
  constexpr int kWrites = 60;
  int start[2];
  ASSERT_EQ(::pipe(start), 0);
  pid_t children[2];
  for (int c = 0; c < 2; ++c) {
    children[c] = ::fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      ::close(start[1]);
      char go;
      (void)!::read(start[0], &go, 1);  // both start together, when the parent closes the pipe
      RegistryStore store = makeStore();
      bool ok = true;
      for (int i = 0; i < kWrites; ++i) {
        // writeString is left of &&, so every write still runs after an earlier failure; _exit
        // then skips gtest and destructors in the child.
        ok = store.writeString(Hive::CurrentUser, "Software\\Race",
                               "p" + std::to_string(c) + "-" + std::to_string(i), "v") && ok;
      }
      ::_exit(ok ? 0 : 1);
    }
  }
  ::close(start[0]);
  ::close(start[1]);
  // Closing both pipe ends above gives each child's read end-of-file, which starts both writers
  // together.
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  RegistryStore store = makeStore();
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < kWrites; ++i) {
      std::string out;
      // The key was written as "Software\\Race"; the lower-case path must find every value.
      EXPECT_TRUE(store.readString(Hive::CurrentUser, "software\\race",
                                   "p" + std::to_string(c) + "-" + std::to_string(i), &out))
          << c << "-" << i;
    }
  }
}

TEST_F(RegistryTest, AWriterKilledBeforeItsRenameLeavesTheOldValue) {
  RegistryStore store = makeStore();
  ASSERT_TRUE(store.writeString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", "good"));
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RegistryStore writer = makeStore();
    // The hook runs after the temporary file is written and before it takes the hive file's place:
    // it signals the parent with one byte, then waits until killed.
    writer.setBeforeCommitHook([&] {
      (void)!::write(ready[1], "x", 1);
      ::pause();
    });
    writer.writeString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", "torn");
    ::_exit(0);
  }
  char byte;
  // Blocks until the child has reached the hook.
  const bool paused = ::read(ready[0], &byte, 1) == 1;
  // The temporary file is checked while the child is paused; SIGKILL then ends the child with no
  // cleanup, and waitpid collects it.
  const bool tempWritten = fs::exists(store.hiveFile(Hive::LocalMachine) + ".tmp");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  ASSERT_TRUE(paused);
  EXPECT_TRUE(tempWritten);

  std::string out;
  // The leftover temporary file is not read as the hive, so the old value is seen.
  ASSERT_TRUE(store.readString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", &out));
  EXPECT_EQ(out, "good");
  // The killed writer's lock died with it; the next write goes through.
  ASSERT_TRUE(store.writeString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", "next"));
  // The write above was not blocked by the dead writer, and its value is what is read back.
  ASSERT_TRUE(store.readString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", &out));
  EXPECT_EQ(out, "next");
}

TEST_F(RegistryTest, WritersKilledAtAnyMomentNeverLeaveADamagedOrEmptyValue) {
  RegistryStore store = makeStore();
  ASSERT_TRUE(store.writeString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", "0"));
  // Any damage report during the rounds fails the test.
  store.setDamageReporter([](const std::string& line) { ADD_FAILURE() << line; });
  for (int round = 0; round < 8; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RegistryStore writer = makeStore();
      // The child writes forever, strings of 'a' from 2 to 200 long and then 1 (i % 200 + 1),
      // until it is killed.
      for (int i = 1;; ++i) {
        writer.writeString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid",
                           std::string(static_cast<size_t>(i % 200) + 1, 'a'));
      }
    }
    // The kill comes after 5, 12, 19 and so on up to 54 ms, so it lands at different points of a
    // write.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    std::string out;
    ASSERT_TRUE(store.readString(Hive::LocalMachine, "SOFTWARE\\ZodoVozo13", "guid", &out));
    EXPECT_FALSE(out.empty());
    // The value must be the first "0" or one whole string of 'a's, never empty and never a mix.
    EXPECT_TRUE(out == "0" || out.find_first_not_of('a') == std::string::npos) << out;
  }
}

}  // namespace
