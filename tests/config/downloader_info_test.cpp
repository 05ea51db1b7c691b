/*
 * Tests how loadProductRecord fills a product record from scripted downloader-information answers,
 * and how it falls back to the layout's labels. ScriptedWebLog serves answers from a QueryLog by
 * query index and records every query sent. The fixture's environment() wires the trace folder and
 * a web-log factory that shares one QueryLog, so queries add up across every web log a single load
 * creates. MapLabels stands in for the layout. The tests pin down the behaviour: at most three
 * attempts, stopping at the first answer that loads.
 */
#include <array>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ProductRecordLoad.h"
#include "logging/DiagnosticLog.h"
#include "reporting/IWebLog.h"
#include "support/Files.h"
#include "support/TempFolder.h"

using namespace qm;

namespace {

// Owned by the fixture and shared by every ScriptedWebLog made for one load, so the query count
// covers all attempts.
struct QueryLog {
  std::vector<std::array<int, 3>> queries;  // downloader, language, site
  std::vector<std::string> answers;         // served in order; "!" fails the query
};

// A web-log client whose downloader-information answers the test scripts.
class ScriptedWebLog : public IWebLog {
 public:
  explicit ScriptedWebLog(QueryLog* log) : log_(log) {}
  int QueryDownloader(const char** out, int downloaderId, int languageId, int siteId) override {
    log_->queries.push_back({downloaderId, languageId, siteId});
    // n is this query's index: query n gets answer n, so with answers {"!", "<r>...</r>"} the
    // first query fails and the second gets the XML.
    size_t n = log_->queries.size() - 1;
    // A query past the end of the answers, or one whose answer is "!", returns -1 and leaves *out
    // untouched, so an empty answer list fails every query.
    if (n >= log_->answers.size() || log_->answers[n] == "!") return -1;
    // The reply is kept in a member so the pointer handed out through *out stays valid after the
    // call returns.
    reply_ = log_->answers[n];
    *out = reply_.c_str();
    return 0;
  }
  // The remaining IWebLog calls are not used by these tests; all of them fail except Initialize.
  int AddUserLog(int, int, const char*, int, int, int, const char*, const char*, int, int) override { return -1; }
  int Initialize(const char**, const char**) override { return 0; }
  int QueryTools(const char**, int, int) override { return -1; }
  int ReportLog(int, const char*, const char*, const char*) override { return -1; }
  int SendEvent(const char*, const char*, const char*, const char*, const char*, const char*,
                const char*) override { return -1; }

 private:
  QueryLog* log_;
  std::string reply_;
};

// A layout whose labels the tests edit directly; a name that is not in the map reads as an empty
// string.
class MapLabels : public ILabelSource {
 public:
  std::map<std::string, std::string> labels;
  // Mutable so the const labelText can count its lookups.
  mutable int reads = 0;
  std::string labelText(const std::string& name) const override {
    ++reads;
    auto it = labels.find(name);
    return it == labels.end() ? std::string() : it->second;
  }
};

class DownloaderInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These ids are the ones the queries send (downloader 32, language 1033, site 101) and the
    // ones the fallback reads back.
    layout_.labels = {{"Downloader_id", "32"}, {"Site_id", "101"}, {"Language_id", "1033"},
                      {"Software_name", "From Layout"}, {"Download_url", "http://layout/a.exe"}};
  }

  // Each makeWebLog call returns a new ScriptedWebLog over the same log_; wow64 fixes what isWow64
  // answers.
  ConfigureEnvironment environment(bool wow64 = false) {
    ConfigureEnvironment env;
    env.isWow64 = [wow64] { return wow64; };
    env.makeWebLog = [this] { return std::make_unique<ScriptedWebLog>(&log_); };
    env.traceFolder = folder_.path().string() + "/";
    return env;
  }
  // Reads the trace written into traceFolder under this file name.
  std::string trace() const { return folder_.read("QX_GetDownloaderInfo.log"); }

  qm::testing::TempFolder folder_;
  QueryLog log_;
  MapLabels layout_;
};

}  // namespace

// With no answers, all three queries fail and each one writes its before/after pair to the trace;
// the record is then loaded once from the layout.
TEST_F(DownloaderInfoTest, ThreeFailedAttemptsFallBackToTheLayoutOnce) {
  ProductRecordLoad load = loadProductRecord(layout_, environment());
  EXPECT_EQ(log_.queries.size(), 3u);
  EXPECT_EQ(load.record->loadSource, File);
  EXPECT_EQ(load.record->softwareName, "From Layout");
  EXPECT_EQ(trace(),
                         "===before GetDownloaderInfo\nGetDownloaderInfo from server -- -1\n"
                         "===before GetDownloaderInfo\nGetDownloaderInfo from server -- -1\n"
                         "===before GetDownloaderInfo\nGetDownloaderInfo from server -- -1\n");
  // The layout's ids are reported on the load whichever source filled the record.
  EXPECT_EQ(load.layoutDownloaderId, 32);
  EXPECT_EQ(load.layoutSiteId, 101);
  EXPECT_EQ(load.layoutLanguageId, 1033);
}

// The second answer loads, so no third query is made; fields absent from the answer keep their
// empty or zero values.
TEST_F(DownloaderInfoTest, AnAnswerThatLoadsStopsTheAttemptsAndSkipsTheLayout) {
  log_.answers = {"!", "<r><Download_url>http://svc/k.exe</Download_url></r>"};
  ProductRecordLoad load = loadProductRecord(layout_, environment());
  EXPECT_EQ(log_.queries.size(), 2u);
  const CConfigure& record = *load.record;
  EXPECT_EQ(record.loadSource, Xml);
  EXPECT_EQ(record.downloadUrls, std::vector<std::string>{"http://svc/k.exe"});
  EXPECT_EQ(record.softwareName, "");
  EXPECT_EQ(record.fileSize, 0);
  // The language id always comes from the layout.
  EXPECT_EQ(record.languageId, 1033);
}

// Text that is not XML, and an empty answer, each count as a failed attempt, so only the third
// answer loads.
TEST_F(DownloaderInfoTest, AnswersThatAreNotXmlAreRetried) {
  log_.answers = {"not xml at all <", "", "<ok><Software_name>K</Software_name></ok>"};
  ProductRecordLoad load = loadProductRecord(layout_, environment());
  EXPECT_EQ(log_.queries.size(), 3u);
  EXPECT_EQ(load.record->loadSource, Xml);
  EXPECT_EQ(load.record->softwareName, "K");
}

// The trace file's name is a symbolic link to another file; the load still queries and loads, but
// the linked file's contents stay as they were.
TEST_F(DownloaderInfoTest, ALinkPlantedInTheTracesPlaceIsNotWrittenThrough) {
  const auto victim = folder_.path() / "victim.txt";
  qm::testing::writeFile(victim, "untouched");
  std::filesystem::create_symlink(victim, folder_.path() / "QX_GetDownloaderInfo.log");
  log_.answers = {"<ok><Software_name>K</Software_name></ok>"};
  ProductRecordLoad load = loadProductRecord(layout_, environment());
  EXPECT_EQ(log_.queries.size(), 1u);  // the query runs without its trace
  EXPECT_EQ(load.record->softwareName, "K");
  EXPECT_EQ(qm::testing::readFile(victim), "untouched");
}

// With isWow64 true, the layout's downloader id 67 is sent as 81, while the language and site ids
// pass through unchanged.
TEST_F(DownloaderInfoTest, SixtyFourBitMachinesAskWithTheSixtyFourBitId) {
  layout_.labels["Downloader_id"] = "67";
  loadProductRecord(layout_, environment(/*wow64=*/true));
  ASSERT_FALSE(log_.queries.empty());
  EXPECT_EQ(log_.queries[0], (std::array<int, 3>{81, 1033, 101}));
}

// One answer holding every kind of field: integers, text with entities and UTF-8, a 64-bit size,
// an empty element and an unknown one.
TEST_F(DownloaderInfoTest, AnswerFieldsAreReadAsTheirKindSays) {
  log_.answers = {
      "<?xml version=\"1.0\"?><Product>"
      "<Downloader_id>77</Downloader_id><Software_id>oops</Software_id><Site_id>5</Site_id>"
      "<Software_name>K\xC3\xA9strelio &amp; Co</Software_name><Software_version>5.1</Software_version>"
      "<Process_name>k.exe</Process_name><Md5>ABC</Md5><Filesize>5000000000</Filesize>"
      "<Md5_extra>DEF</Md5_extra><Extra_download_url>http://x/e.exe</Extra_download_url>"
      "<Cnet_download_url>http://page</Cnet_download_url><Unknown>ignored</Unknown>"
      "<Install_url/></Product>"};
  ProductRecordLoad load = loadProductRecord(layout_, environment());
  const CConfigure& record = *load.record;
  EXPECT_EQ(record.downloaderId, 77);  // the answer replaces the id that was sent
  EXPECT_EQ(record.softwareId, 0);     // an unreadable integer leaves the field alone
  EXPECT_EQ(record.siteId, 5);
  EXPECT_EQ(record.softwareName, "K\xC3\xA9strelio & Co");
  // 5000000000 is above 2^31, so the size has to be held in 64 bits to keep its value.
  EXPECT_EQ(record.fileSize, 5000000000LL);
  EXPECT_EQ(record.md5, "ABC");
  EXPECT_EQ(record.md5Extra, "DEF");
  EXPECT_EQ(record.installUrl, "");
  // Only Extra_download_url lands in downloadUrls; Cnet_download_url does not appear there.
  EXPECT_EQ(record.downloadUrls, std::vector<std::string>{"http://x/e.exe"});
}

TEST_F(DownloaderInfoTest, NoAnswerLeavesTheRecordNotLoaded) {
  // A record built directly, without loadProductRecord, using the layout's ids.
  CConfigure record(32, 1033, 101, environment());
  // Before any query there is no answer to load, so loadFromXml returns 0.
  EXPECT_EQ(record.loadFromXml(), 0);
  EXPECT_EQ(record.loadState, NotLoaded);
  // With no scripted answers the query fails and returns 1, and loading afterwards still finds
  // nothing.
  EXPECT_EQ(record.GetDownloaderInfo(), 1);
  EXPECT_EQ(record.loadFromXml(), 0);
  EXPECT_EQ(record.loadState, NotLoaded);
}

// Each case repeats its answer for all three attempts, so every attempt is refused and the record
// falls back to the layout.
TEST_F(DownloaderInfoTest, NamesThatAreNotSingleSafeFileNamesMakeTheAnswerUnusable) {
  qm::testing::TempFolder logFolder;
  const std::string logPath = (logFolder / "setup.log").string();
  qm::logging::configureDiagnosticLogFile(logPath);
  const struct {
    const char* elements;
    const char* field;
  } cases[] = {
      {"<Software_name>../../etc</Software_name><Download_url>http://svc/</Download_url>",
       "Software_name"},
      {"<Software_name>a/b</Software_name>", "Software_name"},
      {"<Software_name>.hidden</Software_name>", "Software_name"},
      {"<Software_version>/../../x</Software_version>", "Software_version"},
      {"<Software_version>5\\..\\x</Software_version>", "Software_version"},
      {"<Download_url>http://svc/a\\..\\k.exe</Download_url>", "Download_url"},
      {"<Download_url>http://svc/..</Download_url>", "Download_url"},
      {"<Download_url>http://svc/</Download_url>", "no work folder"},
      {"<Software_name>.</Software_name><Download_url>http://svc/</Download_url>", "Software_name"},
  };
  for (const auto& c : cases) {
    // The log's current size marks where this case's lines begin.
    const size_t logged = qm::testing::readFile(logPath).size();
    // Resets queries and answers so each case counts its own three attempts.
    log_ = {};
    // The answer also names other ids: an unusable one must not change the next query.
    std::string answer = std::string("<r><Downloader_id>77</Downloader_id>") + c.elements + "</r>";
    log_.answers = {answer, answer, answer};
    ProductRecordLoad load = loadProductRecord(layout_, environment());
    EXPECT_EQ(load.record->loadSource, File) << c.elements;
    EXPECT_EQ(load.record->softwareName, "From Layout") << c.elements;
    ASSERT_EQ(log_.queries.size(), 3u) << c.elements;
    // The third query still sends the layout's id 32, even though each refused answer named 77.
    EXPECT_EQ(log_.queries[2][0], 32) << c.elements;
    // Each refused answer says why in the diagnostic log.
    std::string lines = qm::testing::readFile(logPath).substr(logged);
    EXPECT_NE(lines.find(" Configure Answer Unusable: "), std::string::npos) << lines;
    EXPECT_NE(lines.find(c.field), std::string::npos) << c.field << "\n" << lines;
  }
}

TEST_F(DownloaderInfoTest, AnOverlongNameMakesTheAnswerUnusable) {
  // The first answer (a 256-byte name) and the second (an overlong installer file name) are
  // refused; the third, a 255-byte name, loads.
  const std::string longName(256, 'k');
  log_.answers = {"<r><Software_name>" + longName + "</Software_name></r>",
                  "<r><Download_url>http://svc/" + std::string(250, 'k') + ".exe</Download_url>"
                  "<Software_version>5.0.0.0</Software_version></r>",
                  "<r><Software_name>" + std::string(255, 'k') + "</Software_name></r>"};
  ProductRecordLoad load = loadProductRecord(layout_, environment());
  EXPECT_EQ(log_.queries.size(), 3u);
  // 255 bytes is a name; the installer's 250 + 7 + 4 bytes are not.
  EXPECT_EQ(load.record->loadSource, Xml);
  EXPECT_EQ(load.record->softwareName, std::string(255, 'k'));
}
