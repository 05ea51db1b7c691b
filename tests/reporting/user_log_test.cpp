/*
 * Tests CUserLog, which queues events posted from any thread and sends each one as an analytics
 * hit through an IWebLog client on its own sender thread. The sender first initialises the client
 * and then waits for setProductInfo, up to productInfoWait, so the custom dimensions can name the
 * site and product version. It sends the events queued so far ahead of its start event and keeps
 * draining the queue after that. Most tests use FakeWebLog, whose shared Record logs calls and
 * whose gates hold initialisation or a hit open. The last test runs over the real WebLog and a
 * local service.
 */
#include "reporting/CUserLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "fakes/FakeMachine.h"
#include "fakes/FakeWebLog.h"
#include "TestServer.h"
#include "reporting/WebLog.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

using testing::FakeWebLog;
using testing::Gate;
using testing::Hit;

// Each site domain is distinct, so a test can tell which one a site id picked.
UserLogSettings testSettings() {
  UserLogSettings settings;
  settings.propertyId = "UA-9-1";
  settings.downloaderVersion = "1.0.0";
  settings.siteDomainCom = "maker.example.com";
  settings.siteDomainNet = "maker.example.net";
  settings.sisterSiteDomain = "sister.example.com";
  return settings;
}

// The short idleSleep keeps the sender polling quickly. The long productInfoWait means that, in
// tests calling setProductInfo, hits wait for it rather than leave early.
UserLogTimings fastTimings() {
  UserLogTimings timings;
  timings.idleSleep = std::chrono::milliseconds(5);
  timings.productInfoWait = std::chrono::milliseconds(5000);
  return timings;
}

std::vector<std::string> actionsOf(const std::vector<Hit>& hits) {
  std::vector<std::string> actions;
  for (const Hit& hit : hits) actions.push_back(hit.action);
  return actions;
}

TEST(CustomDimensions, NameTheSiteDomainOnlyForKnownSites) {
  UserLogSettings settings = testSettings();
  // Sites 101, 106 and 102 pick the com, net and sister domains. Any other id, including 0, leaves
  // out cd3 entirely, while cd2 stays -1.
  const std::pair<int, const char*> cases[] = {
      {101, "&cd1=1.0.0&cd2=-1&cd3=maker.example.com&cd4=5.1"},
      {106, "&cd1=1.0.0&cd2=-1&cd3=maker.example.net&cd4=5.1"},
      {102, "&cd1=1.0.0&cd2=-1&cd3=sister.example.com&cd4=5.1"},
      {103, "&cd1=1.0.0&cd2=-1&cd4=5.1"},
      {0, "&cd1=1.0.0&cd2=-1&cd4=5.1"},
  };
  for (const auto& [site, text] : cases) EXPECT_EQ(customDimensionsText(settings, site, "5.1"), text) << site;
}

TEST(CustomDimensions, FallBackForAnUnknownVersionAndEndWithAnEmptyProductVersion) {
  UserLogSettings settings = testSettings();
  settings.downloaderVersion = "2.3.4";
  // An empty product version still ends the text with "&cd4=". An empty downloaderVersion falls
  // back to 1.0.0 in cd1.
  EXPECT_EQ(customDimensionsText(settings, 0, ""), "&cd1=2.3.4&cd2=-1&cd4=");
  settings.downloaderVersion.clear();
  EXPECT_EQ(customDimensionsText(settings, 101, ""), "&cd1=1.0.0&cd2=-1&cd3=maker.example.com&cd4=");
}

TEST(UserLogSettingsFromBuild, TakesThreePartsOfTheSetupVersionAndThreeDomains) {
  // fromBuild takes build-time values, so only their shape is checked: a three-part version with
  // two dots and a single com domain without a comma.
  UserLogSettings settings = UserLogSettings::fromBuild();
  EXPECT_FALSE(settings.propertyId.empty());
  EXPECT_EQ(std::count(settings.downloaderVersion.begin(), settings.downloaderVersion.end(), '.'), 2)
      << settings.downloaderVersion;
  EXPECT_EQ(settings.siteDomainCom.find(','), std::string::npos);
}

class UserLogTest : public ::testing::Test {
 protected:
  // The Record is shared, so results stay readable after the reporter has taken and destroyed the
  // client.
  std::shared_ptr<FakeWebLog::Record> record = std::make_shared<FakeWebLog::Record>();
  std::unique_ptr<FakeWebLog> client = std::make_unique<FakeWebLog>(record);

  bool waitForHits(size_t count) {
    // waitFor returns a bool, so callers can ASSERT on it and fail instead of reading too few
    // hits.
    return record->waitFor([&] { return record->hits.size() >= count; });
  }
};

TEST_F(UserLogTest, EventsPostedWhileTheClientInitialisesGoBeforeTheStartEvent) {
  Gate initialised;
  // The gate holds Initialize open until opened. Both posts and setProductInfo therefore happen
  // while the sender is still initialising.
  client->initializeGate = [&] { initialised.pass(); };
  CUserLog reporter(std::move(client), testSettings(), fastTimings());

  reporter.post(events::kCountry, "Germany");
  reporter.post(events::kLanguageSetting, "ChangeLanguageToGerman");
  reporter.setProductInfo(32, 101, 1031, "Kestrelio", "5.1");
  initialised.open();

  ASSERT_TRUE(waitForHits(3));
  std::vector<Hit> hits = record->copyHits();
  // Events posted during initialisation go out in order before the start event
  // launchDownloader001. That event also uses category DownloaderInfo00 and an empty label.
  EXPECT_EQ(actionsOf(hits), (std::vector<std::string>{"Country", "LanguageSetting", "launchDownloader001"}));
  const Hit& first = hits[0];
  EXPECT_EQ(first.propertyId, "UA-9-1");
  EXPECT_EQ(first.appName, "Downloader");
  EXPECT_EQ(first.appVersion, "1.0.0");
  EXPECT_EQ(first.category, "DownloaderInfo00");
  EXPECT_EQ(first.label, "Germany");
  EXPECT_EQ(first.customDimensions, "&cd1=1.0.0&cd2=-1&cd3=maker.example.com&cd4=5.1");
  EXPECT_EQ(hits[2].category, "DownloaderInfo00");
  EXPECT_EQ(hits[2].label, "");
}

TEST_F(UserLogTest, NoHitLeavesBeforeTheProductInfoIsInPlace) {
  CUserLog reporter(std::move(client), testSettings(), fastTimings());
  reporter.post(events::kClickInstall);
  ASSERT_TRUE(record->waitFor([&] { return record->initializeCalls == 1; }));
  // Once the client is initialised, the sleep gives the sender time in which it could send;
  // nothing may leave while product info is missing.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(record->copyHits().empty());

  reporter.setProductInfo(32, 106, 1033, "Kestrelio", "7.0");
  // Two hits arrive: the queued click and the start event, both carrying site 106's net domain and
  // product version 7.0.
  ASSERT_TRUE(waitForHits(2));
  for (const Hit& hit : record->copyHits())
    EXPECT_EQ(hit.customDimensions, "&cd1=1.0.0&cd2=-1&cd3=maker.example.net&cd4=7.0") << hit.action;
}

TEST_F(UserLogTest, WithoutProductInfoTheFirstHitWaitsOnlyForItsBound) {
  UserLogTimings timings = fastTimings();
  // With a 50 ms bound and no setProductInfo, the first hit leaves anyway, with no cd3 and an
  // empty cd4.
  timings.productInfoWait = std::chrono::milliseconds(50);
  CUserLog reporter(std::move(client), testSettings(), timings);
  ASSERT_TRUE(waitForHits(1));
  EXPECT_EQ(record->copyHits()[0].customDimensions, "&cd1=1.0.0&cd2=-1&cd4=");
}

TEST_F(UserLogTest, InitialisationIsTriedThreeTimesWhenItNamesNoIdentity) {
  // With namesIdentity false, no Initialize names an identity, so the sender tries three times and
  // then carries on.
  client->namesIdentity = false;
  {
    CUserLog reporter(std::move(client), testSettings(), fastTimings());
    reporter.setProductInfo(32, 101, 1033, "Kestrelio", "5.1");
    ASSERT_TRUE(waitForHits(1));  // the start event still goes out
  }
  // The count is checked after the reporter's scope ends, so no further Initialize can follow.
  EXPECT_EQ(record->initializeCalls, 3);
}

TEST_F(UserLogTest, InitialisationThatNamesAnIdentityRunsOnce) {
  CUserLog reporter(std::move(client), testSettings(), fastTimings());
  reporter.setProductInfo(32, 101, 1033, "Kestrelio", "5.1");
  ASSERT_TRUE(waitForHits(1));
  EXPECT_EQ(record->initializeCalls, 1);
}

TEST_F(UserLogTest, AnUnknownVersionIsPassedOnAsItIs) {
  UserLogSettings settings = testSettings();
  settings.downloaderVersion.clear();
  CUserLog reporter(std::move(client), settings, fastTimings());
  // Site 0 gives no cd3. cd1 falls back to 1.0.0, while appVersion carries the empty version
  // unchanged.
  reporter.setProductInfo(32, 0, 1033, "Kestrelio", "5.1");
  ASSERT_TRUE(waitForHits(1));
  Hit hit = record->copyHits()[0];
  EXPECT_EQ(hit.appVersion, "");  // the real client refuses such a hit
  EXPECT_EQ(hit.customDimensions, "&cd1=1.0.0&cd2=-1&cd4=5.1");
}

TEST_F(UserLogTest, ManyThreadsPostingAtOnceLoseNothingAndTearNothing) {
  UserLogTimings timings = fastTimings();
  timings.lockWait = std::chrono::milliseconds(5000);  // no drops: every event must arrive
  CUserLog reporter(std::move(client), testSettings(), timings);
  reporter.setProductInfo(32, 101, 1033, "Kestrelio", "5.1");

  constexpr int kThreads = 8;
  constexpr int kEach = 150;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&reporter, t] {
      for (int n = 0; n < kEach; ++n) {
        std::string id = std::to_string(t) + "-" + std::to_string(n);
        // Each label is padded with 40 extra characters, so a torn or mixed-up string would show
        // in the comparisons below.
        reporter.postEvent(n, "action-" + id, "label-" + id + std::string(40, 'x'), "category-" + id);
      }
    });
  }
  for (auto& poster : posters) poster.join();

  // Eight posters times 150 events, plus the start event, gives 1201 hits.
  ASSERT_TRUE(waitForHits(kThreads * kEach + 1));
  std::set<std::string> seen;
  std::vector<int> nextPerThread(kThreads, 0);
  for (const Hit& hit : record->copyHits()) {
    if (hit.action == "launchDownloader001") continue;
    // Ids read "thread-number", so action-3-17 gives 3-17. Its number must be the next one
    // expected for thread 3.
    std::string id = hit.action.substr(std::string("action-").size());
    EXPECT_EQ(hit.label, "label-" + id + std::string(40, 'x'));
    EXPECT_EQ(hit.category, "category-" + id);
    EXPECT_TRUE(seen.insert(id).second) << "sent twice: " << id;
    // Each poster's events keep their order.
    int thread = std::stoi(id.substr(0, id.find('-')));
    int n = std::stoi(id.substr(id.find('-') + 1));
    EXPECT_EQ(n, nextPerThread[thread]++);
  }
  EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kEach));
}

TEST_F(UserLogTest, ShutdownDoesNotWaitForAHitAndTheClientOutlivesIt) {
  Gate hitMayEnd;
  // hitGate blocks inside the hit until opened, so shutdown is called while a hit is in flight.
  client->hitGate = [&] { hitMayEnd.pass(); };
  CUserLog reporter(std::move(client), testSettings(), fastTimings());
  reporter.setProductInfo(32, 101, 1033, "Kestrelio", "5.1");
  reporter.post(events::kStart);
  ASSERT_TRUE(record->waitFor([&] { return record->inHit; }));

  reporter.shutdown();  // returns while the hit is still in flight
  {
    std::lock_guard<std::mutex> guard(record->lock);
    // Under the record's lock, the hit is still running and the client is not yet destroyed;
    // shutdown left both to the sender.
    EXPECT_TRUE(record->inHit);
    EXPECT_FALSE(record->destroyed);
  }
  hitMayEnd.open();
  ASSERT_TRUE(record->waitFor([&] { return record->destroyed; }));
  // The client is destroyed only after the hit returns, never while it runs.
  EXPECT_FALSE(record->destroyedDuringHit);
  EXPECT_EQ(record->copyHits().size(), 1u);  // the second queued event is not sent
}

TEST_F(UserLogTest, PostingAfterShutdownIsHarmless) {
  CUserLog reporter(std::move(client), testSettings(), fastTimings());
  reporter.shutdown();
  // A post after shutdown must neither crash nor restart sending, and the client is still
  // destroyed.
  reporter.post(events::kClickHide);
  EXPECT_TRUE(record->waitFor([&] { return record->destroyed; }));
}

TEST(UserLogWithoutClient, QueuesAndDropsEventsWithoutFailing) {
  // CreateExportObj may hand back no client at all; the reporter must still run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The threadsafe style runs the death-test body in a fresh run of the test binary. The body
  // exits with 0 only if posting, waiting and shutdown all survive a null client.
  EXPECT_EXIT(
      {
        CUserLog reporter(nullptr, testSettings(), fastTimings());
        reporter.setProductInfo(32, 101, 1033, "Kestrelio", "5.1");
        for (int i = 0; i < 20; ++i) reporter.post(events::kClickBrowse);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reporter.shutdown();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

// The reporter over the real client and an analytics service on this machine.
TEST(UserLogOverWebLog, TheFirstHitsArriveInOrderAsMeasurementProtocolBodies) {
  testing::TempFolder temp;
  platform::RegistryStore registry(temp / "machine", temp / "user");
  testing::FakeMachine machine;
  testing::TestServer server;
  Gate listMayAnswer;
  // The gate holds the server-list answer until the events are posted. The list then answers
  // empty, so the test server stays the base.
  server.server().Get("/downloads/service/softwarelog.txt",
                      [&](const httplib::Request&, httplib::Response& response) {
                        listMayAnswer.pass();
                        response.set_content("", "text/plain");
                      });
  server.server().Get("/csv", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("success,Germany,DE,BE,Berlin,Berlin,1,2,3,4,5,6,7,203.0.113.7", "text/plain");
  });
  std::atomic<int> collected{0};
  server.post("/collect", [&](const httplib::Request&, httplib::Response& response) {
    ++collected;
    response.set_content("GIF89a", "image/gif");
  });
  server.start();

  WebLogSettings webSettings = WebLogSettings::underBase(server.base());
  webSettings.cookieFolder = temp.path().string();
  auto webLog = std::make_unique<WebLog>(registry, webSettings, WebLogTimings{}, machine);
  {
    CUserLog reporter(std::move(webLog), testSettings(), fastTimings());
    reporter.setProductInfo(32, 102, 1031, "Kestrelio", "5.1");
    reporter.post(events::kCountry, "New Zealand");
    reporter.post(events::kLanguageSetting, "ChangeLanguageToGerman");
    listMayAnswer.open();
    // Waits up to 5 s (500 × 10 ms) for three collects before the reporter is destroyed.
    for (int i = 0; i < 500 && collected < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  auto hits = server.requestsTo("/collect");
  ASSERT_EQ(hits.size(), 3u);
  // cid is the fake machine's processor id and volume serial with no adapter part. cd3 is the
  // sister domain because site 102 was set.
  const std::string prefix = "v=1&tid=UA-9-1&cid=BFEBFBFF000906EA5E1F2A&t=event&ec=DownloaderInfo00";
  const std::string suffix = "&an=Downloader&av=1.0.0&cd1=1.0.0&cd2=-1&cd3=sister.example.com&cd4=5.1";
  // Bodies are plain concatenations, so "New Zealand" keeps its space.
  EXPECT_EQ(hits[0].body, prefix + "&ea=Country&el=New Zealand" + suffix);
  EXPECT_EQ(hits[1].body, prefix + "&ea=LanguageSetting&el=ChangeLanguageToGerman" + suffix);
  EXPECT_EQ(hits[2].body, prefix + "&ea=launchDownloader001&el=" + suffix);
}

}  // namespace
}  // namespace qm
