/*
 * Tests WebLog, the HTTP client behind the reporter, against local TestServer instances, a
 * folder-backed registry in a temp folder, a fake machine and manual ticks. A client discovers its
 * log server from a list URL. Initialize then loads or creates a guid and user id in the registry
 * and asks /QueryUser, and geolocate fills location, city and outgoing address from /csv;
 * AddUserLog and ReportLog request lines carry these values. Separately, openUrl performs page
 * GETs with fixed headers and limits, and SendEvent posts analytics hits to a collect URL, keeping
 * a cookie file between runs. Helpers for encoding, fixed-width integers and guids close the file.
 */
#include "reporting/WebLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <regex>

#include "fakes/FakeMachine.h"
#include "TestServer.h"
#include "platform/Paths.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

using platform::Hive;
using testing::FakeMachine;
using testing::ManualTicks;
using testing::readFile;
using testing::TempFolder;
using testing::TestServer;

// Path of the log-server list under the base. Tests that answer it with an empty body keep the
// test server as the base.
constexpr const char* kServerList = "/downloads/service/softwarelog.txt";
constexpr const char* kGeoAnswer =
    "success,Germany,DE,BE,Berlin,Berlin,10115,52.52,13.40,Europe/Berlin,ISP,Org,AS1,203.0.113.7";

// Short limits make retries and unreachable servers end quickly.
WebLogTimings fastTimings() {
  WebLogTimings timings;
  timings.getConnectTimeout = std::chrono::milliseconds(1000);
  timings.getReceiveTimeout = std::chrono::milliseconds(1000);
  timings.postConnectTimeout = std::chrono::milliseconds(1000);
  timings.postTotalTimeout = std::chrono::milliseconds(2000);
  return timings;
}

// The handler captures body, status and type by value, so it stays valid after this function
// returns.
void answer(httplib::Server& server, const std::string& path, std::string body, int status = 200,
            const char* type = "text/plain") {
  server.Get(path, [body, status, type](const httplib::Request&, httplib::Response& response) {
    response.status = status;
    response.set_content(body, type);
  });
}

class WebLogTest : public ::testing::Test {
 protected:
  // Routes must be registered before the first makeClient, which starts the server once. Tests
  // that build a WebLog directly start it themselves.
  std::unique_ptr<WebLog> makeClient() {
    if (!started_) {
      server.start();
      started_ = true;
    }
    // All clients share one registry, so identity written by one client is seen by the next.
    return std::make_unique<WebLog>(registry, settings(), fastTimings(), machine, ticks);
  }

  WebLogSettings settings() {
    WebLogSettings settings = WebLogSettings::underBase(server.base());
    settings.cookieFolder = temp.path().string();
    return settings;
  }

  // Writes both identity values under the local-machine hive and stops the test at once if either
  // write fails.
  void storeIdentity(const std::string& guid, const std::string& userId) {
    ASSERT_TRUE(registry.writeString(Hive::LocalMachine, kIdentityKey, kGuidValue, guid));
    ASSERT_TRUE(registry.writeString(Hive::LocalMachine, kIdentityKey, kUserIdValue, userId));
  }

  // A missing value reads back as "", because data starts empty and readString's result is
  // ignored.
  std::string stored(const char* value) {
    std::string data;
    registry.readString(Hive::LocalMachine, kIdentityKey, value, &data);
    return data;
  }

  // An initialised client with the stored identity G-1 / user 77 and a known place.
  std::unique_ptr<WebLog> initialisedClient() {
    // /QueryUser answers the stored user id 77, so Initialize keeps it. No list route is
    // registered, so discovery fails and the test server stays the base.
    storeIdentity("G-1", "77");
    answer(server.server(), "/QueryUser", "77");
    answer(server.server(), "/csv", kGeoAnswer);
    auto client = makeClient();
    const char* guid = nullptr;
    const char* userId = nullptr;
    client->Initialize(&guid, &userId);
    // geolocate fills the location, city and outIp that AddUserLog and ReportLog later carry.
    client->geolocate();
    return client;
  }

  TempFolder temp;
  // Each hive is a folder inside the temp folder and goes away with it.
  platform::RegistryStore registry{temp / "machine", temp / "user"};
  TestServer server;
  FakeMachine machine;
  // Tests set ticks.value to fix exact elapsed times between creation and a request.
  ManualTicks ticks;

 private:
  bool started_ = false;
};

// --- identity -------------------------------------------------------------------------

TEST_F(WebLogTest, FirstRunCreatesAndStoresANewIdentity) {
  answer(server.server(), kServerList, "");
  answer(server.server(), "/csv", kGeoAnswer);
  auto client = makeClient();

  const char* guid = nullptr;
  const char* userId = nullptr;
  // Initialize returns 0 and sets both pointers to the identity's text.
  EXPECT_EQ(client->Initialize(&guid, &userId), 0);

  ASSERT_NE(guid, nullptr);
  ASSERT_NE(userId, nullptr);
  EXPECT_TRUE(std::regex_match(guid, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")))
      << guid;
  // A new identity gets user id 1001 and a fresh upper-case guid, and both are stored.
  EXPECT_STREQ(userId, "1001");
  EXPECT_EQ(stored(kGuidValue), guid);
  EXPECT_EQ(stored(kUserIdValue), "1001");
  EXPECT_EQ(client->location(), "Germany");
  // Nothing stored, so the service is not asked about a user.
  EXPECT_EQ(server.targets(), (std::vector<std::string>{kServerList, "/csv"}));
}

TEST_F(WebLogTest, ALaterRunReusesTheStoredGuidAndTakesTheServicesUserId) {
  answer(server.server(), kServerList, "");
  answer(server.server(), "/csv", kGeoAnswer);
  answer(server.server(), "/QueryUser", "4242");
  const char* guid = nullptr;
  const char* userId = nullptr;
  std::string firstGuid;
  {
    auto first = makeClient();
    first->Initialize(&guid, &userId);
    // Copied while first still exists, because the pointer was handed out by that client.
    firstGuid = guid;
  }
  auto second = makeClient();  // same registry, a new object
  second->Initialize(&guid, &userId);

  EXPECT_EQ(firstGuid, guid);
  EXPECT_STREQ(userId, "4242");
  auto lookups = server.requestsTo("/QueryUser");
  ASSERT_EQ(lookups.size(), 1u);
  // The lookup carries the stored guid as the query value. Only the second run asks, because the
  // first had nothing stored.
  EXPECT_EQ(lookups[0].target, "/QueryUser?guid=" + firstGuid);
}

TEST_F(WebLogTest, AGuidTheServiceDoesNotKnowKeepsTheGuidWithANewUserId) {
  storeIdentity("5A5A5A5A-0000-4000-8000-000000000001", "900");
  answer(server.server(), kServerList, "");
  answer(server.server(), "/QueryUser", "");  // unknown to the service
  answer(server.server(), "/csv", kGeoAnswer);
  auto client = makeClient();
  const char* guid = nullptr;
  const char* userId = nullptr;
  client->Initialize(&guid, &userId);

  EXPECT_STREQ(guid, "5A5A5A5A-0000-4000-8000-000000000001");
  // An empty QueryUser answer means the guid is unknown. The guid is kept, and the user id is
  // replaced by 1001 and written back.
  EXPECT_STREQ(userId, "1001");
  EXPECT_EQ(stored(kUserIdValue), "1001");
}

TEST_F(WebLogTest, AnUnreachableUserServiceLeavesTheIdentityEmptyAndStoredValuesAlone) {
  storeIdentity("G-1", "77");
  answer(server.server(), kServerList, "");
  answer(server.server(), "/QueryUser", "down", 503);
  auto client = makeClient();

  // A 503 on each of three tries makes lookupUser return -2. The identity in memory is cleared,
  // while the registry keeps G-1 and 77.
  EXPECT_EQ(client->lookupUser(), -2);
  EXPECT_EQ(client->guid(), "");
  EXPECT_EQ(client->userId(), "");
  EXPECT_EQ(server.requestsTo("/QueryUser").size(), 3u);
  EXPECT_EQ(stored(kGuidValue), "G-1");
  EXPECT_EQ(stored(kUserIdValue), "77");
}

TEST_F(WebLogTest, AnUnwritableRegistryKeepsTheIdentityInMemory) {
  // The machine hive's folder cannot be created below a plain file.
  temp.write("blocker", "x");
  // The machine hive's path runs through a plain file, so no value can be written there.
  platform::RegistryStore blocked((temp / "blocker" / "machine").string(), temp / "user");
  answer(server.server(), kServerList, "");
  answer(server.server(), "/csv", kGeoAnswer);
  server.start();
  WebLog client(blocked, settings(), fastTimings(), machine, ticks);
  const char* guid = nullptr;
  const char* userId = nullptr;
  // Initialize still succeeds and holds the new identity in memory only.
  EXPECT_EQ(client.Initialize(&guid, &userId), 0);
  EXPECT_STRNE(guid, "");
  EXPECT_STREQ(userId, "1001");
}

// --- log server discovery -------------------------------------------------------------

TEST_F(WebLogTest, DiscoveryTakesTheListedAddressVerbatimOrFallsBack) {
  struct Case {
    const char* what;
    std::string body;
    int status;
    bool keepsDefault;
  };
  // When the body contains "http", it is used exactly as sent, trailing CR LF included; otherwise
  // the default stays. Every case returns 0 after one request.
  const Case cases[] = {
      {"https address", "https://log.quillmarsh.example:8443/base", 200, false},
      {"nothing trimmed", "https://log.quillmarsh.example\r\n", 200, false},
      {"no http in it", "log.quillmarsh.example", 200, true},
      {"empty", "", 200, true},
  };
  for (const Case& c : cases) {
    TestServer list;
    answer(list.server(), kServerList, c.body, c.status);
    list.start();
    WebLogSettings s = settings();
    // A separate list server and a named default make the chosen base visible by comparison.
    s.defaultLogServer = "https://default.example";
    s.logServerListUrl = list.base() + kServerList;
    WebLog client(registry, s, fastTimings(), machine, ticks);
    EXPECT_EQ(client.discoverLogServer(), 0) << c.what;
    EXPECT_EQ(client.serverBase(), c.keepsDefault ? "https://default.example" : c.body) << c.what;
    EXPECT_EQ(list.requests().size(), 1u) << c.what;
  }
}

TEST_F(WebLogTest, FailedDiscoveryTriesThreeTimesAndKeepsTheBase) {
  answer(server.server(), kServerList, "https://elsewhere.example", 404);
  auto client = makeClient();
  // A 404 is retried for three requests in all, and the result -1 leaves the base as it was.
  EXPECT_EQ(client->discoverLogServer(), -1);
  EXPECT_EQ(client->serverBase(), server.base());
  EXPECT_EQ(server.requestsTo(kServerList).size(), 3u);
}

TEST_F(WebLogTest, LaterRequestsGoToTheDiscoveredServer) {
  TestServer logServer;
  answer(logServer.server(), "/QueryUser", "31");
  logServer.start();
  storeIdentity("G-9", "5");
  // The list names the second server's base, so /QueryUser goes there and the first server sees
  // none.
  answer(server.server(), kServerList, logServer.base());
  auto client = makeClient();
  const char* guid = nullptr;
  const char* userId = nullptr;
  client->Initialize(&guid, &userId);

  EXPECT_STREQ(userId, "31");
  EXPECT_EQ(logServer.targets(), std::vector<std::string>{"/QueryUser?guid=G-9"});
  EXPECT_TRUE(server.requestsTo("/QueryUser").empty());
}

// --- geolocation ----------------------------------------------------------------------

TEST(ParseGeolocation, TakesSecondSixthAndLastFields) {
  struct Case {
    std::string answer;
    GeolocationFields expected;
  };
  // Fields are split on commas. Fewer than six fields leave city empty. "success,Chile" has only
  // two fields, so Chile is taken as outIp and location stays empty. A lone "success" fills
  // nothing.
  const Case cases[] = {
      {kGeoAnswer, {"Germany", "Berlin", "203.0.113.7"}},
      {"success,Japan,JP,13,198.51.100.2", {"Japan", "", "198.51.100.2"}},  // fewer than six commas
      {"success,New Zealand,NZ,AUK,Auckland,Auckland Central,1010,x,y,z,a,b,c,192.0.2.1",
       {"New Zealand", "Auckland Central", "192.0.2.1"}},
      {"success,Chile", {"", "", "Chile"}},
      {"success", {"", "", ""}},
  };
  for (const Case& c : cases) {
    GeolocationFields got = parseGeolocation(c.answer);
    EXPECT_EQ(got.location, c.expected.location) << c.answer;
    EXPECT_EQ(got.city, c.expected.city) << c.answer;
    EXPECT_EQ(got.outIp, c.expected.outIp) << c.answer;
  }
}

TEST_F(WebLogTest, GeolocationAsksAgainUntilSuccessAtMostFiveTimes) {
  std::atomic<int> calls{0};
  server.server().Get("/csv", [&calls](const httplib::Request&, httplib::Response& response) {
    // The first two answers begin with "fail", so the third try succeeds and only its fields are
    // kept.
    response.set_content(++calls < 3 ? "fail,quota" : "success,France,FR,IDF,Paris,Paris,75000,1,2,3,4,5,6,192.0.2.9",
                         "text/plain");
  });
  auto client = makeClient();
  EXPECT_EQ(client->geolocate(), 0);
  EXPECT_EQ(calls.load(), 3);
  EXPECT_EQ(client->location(), "France");
  EXPECT_EQ(client->city(), "Paris");
  EXPECT_EQ(client->outIp(), "192.0.2.9");
}

TEST_F(WebLogTest, GeolocationGivesUpAfterFiveUnsuccessfulAnswers) {
  // An answer not starting with success fills nothing, even when its last field is an address.
  // After five tries the result is -1.
  answer(server.server(), "/csv", "fail,private range,,,,,,,,,,,,127.0.0.1");
  auto client = makeClient();
  EXPECT_EQ(client->geolocate(), -1);
  EXPECT_EQ(server.requestsTo("/csv").size(), 5u);
  EXPECT_EQ(client->outIp(), "");
}

TEST_F(WebLogTest, AnEmptyGeolocationAnswerChangesNothing) {
  answer(server.server(), "/csv", "");
  auto client = makeClient();
  // An empty answer counts as done: one request, result 0, and location left empty.
  EXPECT_EQ(client->geolocate(), 0);
  EXPECT_EQ(server.requestsTo("/csv").size(), 1u);
  EXPECT_EQ(client->location(), "");
}

// --- request lines --------------------------------------------------------------------

TEST_F(WebLogTest, AddUserLogSendsEveryValueInOrder) {
  answer(server.server(), "/AddUserLog", "ok");
  auto client = initialisedClient();

  EXPECT_EQ(client->AddUserLog(7, -1, "data", 32, 1033, 101, "2.0", "a@b.c", 3, 4), 0);
  auto sent = server.requestsTo("/AddUserLog");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target,
            "/AddUserLog?USER_ID=77&OP_ID=00000007&SoftWareID=00000032&RegEmail=a%40b.c&UseTime="
            "&Location=Germany&City=Berlin&OutIP=203.0.113.7&LanguageId=00001033"
            "&Result=-0000001&ResultData=data&SiteID=00000101&CurVersion=2.0"
            "&ActivityID=00000003&VersionID=00000004");
}

TEST_F(WebLogTest, TheExitCodeFixesTheTimeSinceCreation) {
  answer(server.server(), "/AddUserLog", "ok");
  auto client = initialisedClient();  // created at tick 1000
  // The clock is now 65400 ms past creation.
  ticks.value = 1000 + 65400;

  // The exit operation, OP_ID 00010202 below, fixes UseTime in whole seconds: 65400 ms gives 65.
  client->AddUserLog(kExitOperationCode, 1, "", 32, 1033, 101, "", "", 0, 0);
  ticks.value += 30000;
  // 30 s later, the next request still carries 65, because the exit operation fixed the time.
  client->AddUserLog(5, 1, "", 32, 1033, 101, "", "", 0, 0);

  auto sent = server.requestsTo("/AddUserLog");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_NE(sent[0].target.find("&OP_ID=00010202&"), std::string::npos);
  EXPECT_NE(sent[0].target.find("&UseTime=65&Location="), std::string::npos) << sent[0].target;
  EXPECT_NE(sent[1].target.find("&UseTime=65&Location="), std::string::npos) << sent[1].target;
}

TEST_F(WebLogTest, TheTimeSinceCreationSurvivesATickWrap) {
  answer(server.server(), "/AddUserLog", "ok");
  // The tick counter wraps at 32 bits. 0x1000 minus 0xFFFFF000, taken modulo 2^32, is 0x2000,
  // which is 8192 ms and truncates to 8 s.
  ticks.value = 0xFFFFF000u;
  auto client = initialisedClient();
  ticks.value = 0x00001000u;  // 8192 ms later, across the wrap
  client->AddUserLog(kExitOperationCode, 1, "", 32, 1033, 101, "", "", 0, 0);
  auto sent = server.requestsTo("/AddUserLog");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].target.find("&UseTime=8&"), std::string::npos) << sent[0].target;
}

TEST_F(WebLogTest, AddUserLogRefusesMissingValuesWithoutARequest) {
  answer(server.server(), "/AddUserLog", "ok");
  auto fresh = makeClient();  // never initialised: no guid
  // With no identity, an operation of 0 or a software id of 0, the call returns -1 and sends
  // nothing.
  EXPECT_EQ(fresh->AddUserLog(7, 1, "", 32, 1033, 101, "", "", 0, 0), -1);

  auto client = initialisedClient();
  EXPECT_EQ(client->AddUserLog(0, 1, "", 32, 1033, 101, "", "", 0, 0), -1);
  EXPECT_EQ(client->AddUserLog(7, 1, "", 0, 1033, 101, "", "", 0, 0), -1);
  EXPECT_TRUE(server.requestsTo("/AddUserLog").empty());
}

TEST_F(WebLogTest, AddUserLogFailsOnAnEmptyAnswer) {
  answer(server.server(), "/AddUserLog", "");
  auto client = initialisedClient();
  // Null text arguments are accepted. One request is made, and its empty answer gives -1 with no
  // retry.
  EXPECT_EQ(client->AddUserLog(7, 1, nullptr, 32, 1033, 101, nullptr, nullptr, 0, 0), -1);
  EXPECT_EQ(server.requestsTo("/AddUserLog").size(), 1u);
}

TEST_F(WebLogTest, ReportLogEncodesEveryTextValue) {
  answer(server.server(), "/ReportLog", "ok");
  auto client = initialisedClient();

  // Each text value is encoded, so a space becomes '+' and '&' becomes %26. A zero software id is
  // refused without a request.
  EXPECT_EQ(client->ReportLog(32, "me@x.y", "a b&c", "u9"), 0);
  EXPECT_EQ(client->ReportLog(0, "me@x.y", "ignored", "u9"), -1);
  auto sent = server.requestsTo("/ReportLog");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target,
            "/ReportLog?USER_ID=77&SoftWareID=00000032&Email=me%40x.y&OutIP=203.0.113.7"
            "&Content=a+b%26c&UploadID=u9");
}

TEST_F(WebLogTest, QueryToolsHandsOverTheAnswer) {
  answer(server.server(), "/QueryTools", "<tools/>");
  auto client = makeClient();
  const char* reply = nullptr;
  EXPECT_EQ(client->QueryTools(&reply, 32, 1033), 0);
  EXPECT_STREQ(reply, "<tools/>");
  // No identity is needed, so a client that was never initialised can ask. LanguageId comes before
  // SoftWareID.
  EXPECT_EQ(server.targets(), std::vector<std::string>{"/QueryTools?LanguageId=00001033&SoftWareID=00000032"});
}

TEST_F(WebLogTest, QueryDownloaderUsesTheDownloaderIdAsSoftwareId) {
  answer(server.server(), "/QueryDownloader", "<Info><Download_url>x</Download_url></Info>");
  auto client = makeClient();
  const char* reply = nullptr;
  // The second argument goes into SoftWareID and the third into SiteID.
  EXPECT_EQ(client->QueryDownloader(&reply, 32, 1033, 101), 0);
  EXPECT_STREQ(reply, "<Info><Download_url>x</Download_url></Info>");
  EXPECT_EQ(server.targets(),
            std::vector<std::string>{"/QueryDownloader?LanguageId=00001033&SoftWareID=00000032&SiteID=00000101"});
}

TEST_F(WebLogTest, QueriesNeedEveryIdAndThreeFailedTriesFail) {
  answer(server.server(), "/QueryTools", "gone", 500);
  answer(server.server(), "/QueryDownloader", "gone", 404);
  auto client = makeClient();
  const char* untouched = "before";
  const char* reply = untouched;

  // Any zero id is refused before a request is made.
  EXPECT_EQ(client->QueryTools(&reply, 0, 1033), -1);
  EXPECT_EQ(client->QueryTools(&reply, 32, 0), -1);
  EXPECT_EQ(client->QueryDownloader(&reply, 0, 1033, 101), -1);
  EXPECT_EQ(client->QueryDownloader(&reply, 32, 0, 101), -1);
  EXPECT_EQ(client->QueryDownloader(&reply, 32, 1033, 0), -1);
  EXPECT_TRUE(server.requests().empty());

  // A 500 or a 404 is tried three times, and a failure leaves reply untouched.
  EXPECT_EQ(client->QueryTools(&reply, 32, 1033), -1);
  EXPECT_EQ(client->QueryDownloader(&reply, 32, 1033, 101), -1);
  EXPECT_EQ(reply, untouched);
  EXPECT_EQ(server.requestsTo("/QueryTools").size(), 3u);
  EXPECT_EQ(server.requestsTo("/QueryDownloader").size(), 3u);
}

TEST_F(WebLogTest, AnEmptyQueryAnswerIsASuccess) {
  answer(server.server(), "/QueryDownloader", "");
  auto client = makeClient();
  const char* reply = nullptr;
  EXPECT_EQ(client->QueryDownloader(&reply, 32, 1033, 101), 0);
  // An empty body with status 200 is a success on the first try.
  EXPECT_STREQ(reply, "");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(WebLogTest, ARetryStartsWithAnEmptyAnswer) {
  std::atomic<int> calls{0};
  server.server().Get("/QueryTools", [&calls](const httplib::Request&, httplib::Response& response) {
    if (++calls == 1) {
      response.status = 500;
      response.set_content("first", "text/plain");
    } else {
      response.set_content("second", "text/plain");
    }
  });
  auto client = makeClient();
  const char* reply = nullptr;
  EXPECT_EQ(client->QueryTools(&reply, 32, 1033), 0);
  // Only the successful attempt's body is handed over; the failed attempt's "first" is dropped.
  EXPECT_STREQ(reply, "second");
}

// --- the page GET ---------------------------------------------------------------------

TEST_F(WebLogTest, PageRequestsCarryTheServicesHeaders) {
  answer(server.server(), "/page", "x");
  auto client = makeClient();
  std::string body;
  // openUrl returns 0 on success and appends the body to the given string.
  ASSERT_EQ(client->openUrl(server.base() + "/page", &body), 0);
  auto sent = server.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "GET");
  EXPECT_EQ(sent[0].header("Accept"), "*/*");
  // Each header value must match exactly as shown.
  EXPECT_EQ(sent[0].header("Accept-Language"), "zh-cn");
  EXPECT_EQ(sent[0].header("User-Agent"),
            "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)");
  EXPECT_EQ(sent[0].header("Pragma"), "no-cache");
}

TEST_F(WebLogTest, PageBodiesAreAppendedWholeAndOnlyForStatus200) {
  std::string large(100000, '\0');
  // The body cycles through every byte value, zero included, so any loss of binary data would
  // show.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7);
  answer(server.server(), "/large", large, 200, "application/octet-stream");
  answer(server.server(), "/missing", "not here", 404);
  server.server().Get("/moved", [](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("/large");
  });
  auto client = makeClient();

  // The string is filled in advance to show that the body is appended, not assigned.
  std::string body = "kept:";
  EXPECT_EQ(client->openUrl(server.base() + "/large", &body), 0);
  EXPECT_EQ(body, "kept:" + large);

  std::string missing;
  EXPECT_EQ(client->openUrl(server.base() + "/missing", &missing), -1);
  // A non-200 answer adds nothing and returns -1.
  EXPECT_EQ(missing, "");

  std::string moved;
  // A redirect is followed to the final 200 answer.
  EXPECT_EQ(client->openUrl(server.base() + "/moved", &moved), 0);
  EXPECT_EQ(moved, large);
}

TEST_F(WebLogTest, PageRequestsStayWithHttpAndHttps) {
  std::string local = temp.write("secret.txt", "secret");
  server.server().Get("/to-file", [local](const httplib::Request&, httplib::Response& response) {
    response.set_redirect("file://" + local);
  });
  auto client = makeClient();

  std::string body;
  // Only http and https are fetched. A file URL is refused, whether given directly or reached
  // through a redirect, and body stays empty.
  EXPECT_EQ(client->openUrl("file://" + local, &body), -1);
  EXPECT_EQ(client->openUrl(server.base() + "/to-file", &body), -1);
  EXPECT_EQ(body, "");
}

TEST_F(WebLogTest, AnUnreachableServerFailsThePageRequest) {
  // Starting and then stopping a server yields an address with nothing listening on it.
  TestServer closed;
  closed.start();
  std::string base = closed.base();
  closed.stop();
  auto client = makeClient();
  std::string body;
  EXPECT_EQ(client->openUrl(base + "/x", &body), -1);
}

// --- limits of the page GET -----------------------------------------------------------

TEST_F(WebLogTest, APageThatTricklesIsGivenUpAtTheTotalLimit) {
  // A byte every 100 ms keeps the "nothing arrived" limit from ever firing.
  std::atomic<bool> stop{false};
  server.server().Get("/trickle", [&stop](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider("text/plain", [&stop](size_t, httplib::DataSink& sink) {
      // 300 bytes sent 100 ms apart would take 30 s; the stop flag ends the loop early once the
      // client has given up.
      for (int i = 0; i < 300 && !stop; ++i) {
        if (!sink.write("x", 1)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      sink.done();
      return true;
    });
  });
  server.start();
  WebLogTimings timings = fastTimings();
  // Only the total limit is set below what the transfer needs, and 1500 ms is well under the 15 s
  // checked below.
  timings.getTotalTimeout = std::chrono::milliseconds(1500);
  WebLog client(registry, settings(), timings, machine, ticks);

  std::string body;
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.openUrl(server.base() + "/trickle", &body), -1);
  auto elapsed = std::chrono::steady_clock::now() - start;
  stop = true;
  server.stop();  // the handler uses the flag on this stack
  EXPECT_LT(elapsed, std::chrono::seconds(15)) << "the trickle lasts 30 s";
  // Fewer than 100 bytes arrived, so the transfer was cut off, not finished.
  EXPECT_LT(body.size(), 100u);
}

TEST_F(WebLogTest, AnAnswerPastTheSizeCapIsRefused) {
  // One byte past the cap fails while exactly the cap succeeds, so the limit is inclusive.
  answer(server.server(), "/huge", std::string(kMaxPageAnswerBytes + 1, 'a'));
  answer(server.server(), "/full", std::string(kMaxPageAnswerBytes, 'b'));
  auto client = makeClient();

  std::string body;
  EXPECT_EQ(client->openUrl(server.base() + "/huge", &body), -1);
  // A refused answer may leave a partial body, but never more than the cap.
  EXPECT_LE(body.size(), kMaxPageAnswerBytes);
  std::string full;
  EXPECT_EQ(client->openUrl(server.base() + "/full", &full), 0);
  EXPECT_EQ(full.size(), kMaxPageAnswerBytes);
}

// --- the analytics hit ----------------------------------------------------------------

class SendEventTest : public WebLogTest {
 protected:
  void collectAnswers(std::string body, int status) {
    // Status and body are captured by value. An empty body leaves the response without content.
    server.post("/collect", [body, status](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      if (!body.empty()) response.set_content(body, "image/gif");
    });
  }

  int send(WebLog& client, const char* label = "2.5 MB/s") {
    // The six required text arguments are fixed here; only the label varies.
    return client.SendEvent("UA-1-2", "Downloader", "1.0.0", "DownloaderInfo00", "DownloadRate", label,
                            "&cd1=1.0.0&cd2=-1&cd4=5.1");
  }
};

TEST_F(SendEventTest, TheBodyIsPlainConcatenationInOrder) {
  // The wireless adapter qualifies despite its USB description, so its address ends the cid.
  machine.adapterList = {{"wlan0", "USB", platform::kAdapterTypeWireless, {0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5}}};
  collectAnswers("GIF89a", 200);
  auto client = makeClient();
  EXPECT_EQ(send(*client), 0);

  auto sent = server.requestsTo("/collect");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  // The body is joined without encoding, so the label keeps its space and slash. Its order is v,
  // tid, cid, t, ec, ea, el, an and av, then the custom dimensions text as given.
  EXPECT_EQ(sent[0].body,
            "v=1&tid=UA-1-2&cid=BFEBFBFF000906EA5E1F2AA0B1C2D3E4F5&t=event&ec=DownloaderInfo00"
            "&ea=DownloadRate&el=2.5 MB/s&an=Downloader&av=1.0.0&cd1=1.0.0&cd2=-1&cd4=5.1");
  EXPECT_EQ(sent[0].header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(SendEventTest, AnEmptyLabelIsAllowed) {
  collectAnswers("GIF89a", 200);
  auto client = makeClient();
  EXPECT_EQ(send(*client, ""), 0);
  // A null label is sent like an empty one, as "&el=" with nothing after it.
  EXPECT_EQ(send(*client, nullptr), 0);
  auto sent = server.requestsTo("/collect");
  ASSERT_EQ(sent.size(), 2u);
  for (const auto& request : sent) EXPECT_NE(request.body.find("&el=&an="), std::string::npos);
}

TEST_F(SendEventTest, TheAnswerDecidesTheResult) {
  struct Case {
    std::string body;
    int status;
    int expected;
  };
  // A 200 whose body starts with GIF89a gives 0. Any other 200 body, lower-case gif included,
  // gives -3. No body, or a non-200 status, gives -1.
  const Case cases[] = {
      {"GIF89a\x01\x00", 200, 0}, {"OK", 200, -3}, {"", 204, -1},
      {"", 200, -1},              {"GIF89a", 500, -1}, {"gif", 200, -3},
  };
  for (const Case& c : cases) {
    TestServer collect;
    collect.post("/collect", [c](const httplib::Request&, httplib::Response& response) {
      response.status = c.status;
      if (!c.body.empty()) response.set_content(c.body, "image/gif");
    });
    collect.start();
    WebLogSettings s = settings();
    // Each case gets its own collect server, so the request count is per case.
    s.analyticsCollectUrl = collect.base() + "/collect";
    WebLog client(registry, s, fastTimings(), machine, ticks);
    EXPECT_EQ(send(client), c.expected) << c.status << " " << c.body;
    EXPECT_EQ(collect.requests().size(), 1u);
  }
}

TEST_F(SendEventTest, TheVisitorCookieIsKeptInTheGivenFolderForTheNextRun) {
  server.post("/collect", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Set-Cookie", "visitor=v42; Path=/; Max-Age=3600");
    response.set_content("GIF89a", "image/gif");
  });
  EXPECT_EQ(send(*makeClient(), "first"), 0);
  // The cookie file "cloud" in cookieFolder keeps each cookie as tab-separated fields.
  EXPECT_NE(readFile(temp / "cloud").find("visitor\tv42"), std::string::npos);

  // A new client in the same folder loads the file and sends the cookie back; the first request
  // had none.
  EXPECT_EQ(send(*makeClient(), "second"), 0);
  auto sent = server.requestsTo("/collect");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].header("Cookie"), "");
  EXPECT_EQ(sent[1].header("Cookie"), "visitor=v42");
}

TEST(WebLogSettingsTest, TheCookieFileIsCloudInItsFolder) {
  WebLogSettings settings;
  // With no folder the file is a bare name, and a trailing slash in the folder is not doubled.
  EXPECT_EQ(settings.cookieFile(), "cloud");  // the current folder, as the Setup keeps it
  settings.cookieFolder = "/var/tmp/qm";
  EXPECT_EQ(settings.cookieFile(), "/var/tmp/qm/cloud");
  settings.cookieFolder = "/var/tmp/qm/";
  EXPECT_EQ(settings.cookieFile(), "/var/tmp/qm/cloud");
}

TEST_F(SendEventTest, EveryRequiredArgumentMustBeThere) {
  collectAnswers("GIF89a", 200);
  auto client = makeClient();
  for (int missing = 0; missing < 6; ++missing) {
    for (const char* absent : {static_cast<const char*>(nullptr), ""}) {
      // Each of the six required arguments is made null and then empty in turn. Every case returns
      // -2 without a request, while the label may stay empty.
      const char* args[6] = {"UA-1", "Downloader", "1.0.0", "DownloaderInfo", "ClickBrowse", "&cd1=1"};
      args[missing] = absent;
      EXPECT_EQ(client->SendEvent(args[0], args[1], args[2], args[3], args[4], "", args[5]), -2) << missing;
    }
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(SendEventTest, ATransferFailureIsWrittenToTheErrorLog) {
  // The error log lives in "Logs" beside the executable and is only written when that
  // folder exists.
  std::filesystem::path logs = std::filesystem::path(platform::executablePath()).parent_path() / "Logs";
  std::filesystem::create_directories(logs);
  // Removing any earlier log leaves the file holding only this test's line.
  std::filesystem::remove(logs / ".log");

  TestServer closed;
  closed.start();
  std::string base = closed.base();
  // The collect URL points at a stopped server, so the transfer itself fails and SendEvent returns
  // -1.
  closed.stop();
  server.start();
  WebLogSettings s = settings();
  s.analyticsCollectUrl = base + "/collect";
  WebLog client(registry, s, fastTimings(), machine, ticks);
  EXPECT_EQ(send(client), -1);

  const std::string text = readFile(logs / ".log");
  // The folder is removed before the check, so a failing check still leaves no Logs folder behind.
  std::filesystem::remove_all(logs);
  // The log holds exactly one line: a bracketed date and time, the message, and a bracketed code.
  EXPECT_TRUE(std::regex_search(text, std::regex(R"(^\[\d+/\d+/\d+-\d+:\d+:\d+\] Failed to perform request \[7\]\n$)")))
      << text;
}

// --- helpers --------------------------------------------------------------------------

TEST(UrlEncode, KeepsUnreservedBytesAndEncodesTheRest) {
  // A space becomes '+', and letters, digits and - _ . ~ stay. Every other byte, multibyte and
  // zero bytes included, becomes % followed by two upper-case hex digits.
  EXPECT_EQ(urlEncode("a b&c"), "a+b%26c");
  EXPECT_EQ(urlEncode("AZaz09-_.~"), "AZaz09-_.~");
  EXPECT_EQ(urlEncode("100%/?=#+"), "100%25%2F%3F%3D%23%2B");
  EXPECT_EQ(urlEncode("\xC3\xA9\n"), "%C3%A9%0A");
  EXPECT_EQ(urlEncode(std::string("a\0b", 3)), "a%00b");
  EXPECT_EQ(urlEncode(""), "");
}

TEST(RequestInteger, IsEightCharactersZeroFilled) {
  EXPECT_EQ(requestInteger(7), "00000007");
  // A negative value keeps its minus inside the eight characters, as "-0000001". A value longer
  // than eight characters is written whole, never cut.
  EXPECT_EQ(requestInteger(-1), "-0000001");
  EXPECT_EQ(requestInteger(10202), "00010202");
  EXPECT_EQ(requestInteger(123456789), "123456789");
  EXPECT_EQ(requestInteger(-2147483647 - 1), "-2147483648");
}

TEST(NewGuidText, IsUpperCaseAndFresh) {
  std::string a = newGuidText();
  std::string b = newGuidText();
  // The pattern is that of a random version-4 guid: 4 opens the third group, and 8, 9, A or B
  // opens the fourth.
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}"))) << a;
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace qm

