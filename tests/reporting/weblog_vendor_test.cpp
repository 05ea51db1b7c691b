// The web-log client against the vendor-service, which places every client in its default
// country, "New Zealand": values with blanks must still reach the service.
#include <gtest/gtest.h>

#include <chrono>

#include "fakes/FakeMachine.h"
#include "reporting/WebLog.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

// Each test starts its own vendor-service child and points the client at the address the service
// prints, so every request can be read back from the child's output.
class WebLogVendorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With "--port 0" the service picks a free port itself, so the address is only known once its
    // first output line has been read.
    service_ = testing::ChildProcess::start(VENDOR_SERVICE_EXE, {"--port", "0"});
    ASSERT_TRUE(service_);
    auto ready = service_->readLine(10s);
    const std::string prefix = "listening on ";
    // The first line must begin with "listening on "; everything after that prefix becomes base_.
    // For example, "listening on X" gives base_ "X".
    ASSERT_TRUE(ready && ready->rfind(prefix, 0) == 0) << ready.value_or("(nothing)");
    base_ = ready->substr(prefix.size());
  }
  void TearDown() override {
    // service_ is null when the start failed, so there is then nothing to terminate.
    if (service_) service_->terminate();
  }

  // The next line the service prints for a request to path.
  std::string requestLineFor(const std::string& path) {
    // Lines for other paths are skipped until one starts with "GET <path>?". When a 5-second read
    // yields nothing, an empty string comes back, and the find checks then fail with that empty
    // line in their message.
    for (auto line = service_->readLine(5s); line; line = service_->readLine(5s)) {
      if (line->rfind("GET " + path + "?", 0) == 0) return *line;
    }
    return {};
  }

  testing::TempFolder temp_;
  // Members are built in declaration order, so temp_ exists before the registry store takes its
  // two folders from it.
  platform::RegistryStore registry_{temp_ / "machine", temp_ / "user"};
  testing::FakeMachine machine_;
  testing::ManualTicks ticks_;
  std::unique_ptr<testing::ChildProcess> service_;
  std::string base_;
};

TEST_F(WebLogVendorTest, RequestsFromNewZealandReachTheServiceEncoded) {
  WebLogSettings settings = WebLogSettings::underBase(base_);
  settings.cookieFolder = temp_.path().string();
  WebLog client(registry_, settings, {}, machine_, ticks_);
  const char* guid = nullptr;
  const char* userId = nullptr;
  client.Initialize(&guid, &userId);
  // The service answers with its default country, so location() has to read "New Zealand" before
  // the blank in it can be checked for encoding.
  ASSERT_EQ(client.geolocate(), 0);
  ASSERT_EQ(client.location(), "New Zealand");

  EXPECT_EQ(client.AddUserLog(7, 1, "done & dusted", 301, 1033, 101, "5.0", "a b@c.d", 0, 0), 0);
  std::string added = requestLineFor("/AddUserLog");
  // Wrapping each value in "&...&" matches a whole parameter. Blanks must arrive as "+", "&" as
  // "%26" and "@" as "%40". For example, "done & dusted" becomes "done+%26+dusted"; a raw "&"
  // would split the parameter.
  EXPECT_NE(added.find("&Location=New+Zealand&"), std::string::npos) << added;
  EXPECT_NE(added.find("&ResultData=done+%26+dusted&"), std::string::npos) << added;
  EXPECT_NE(added.find("&RegEmail=a+b%40c.d&"), std::string::npos) << added;

  EXPECT_EQ(client.ReportLog(301, "a b@c.d", "text", "id 1"), 0);
  std::string reported = requestLineFor("/ReportLog");
  EXPECT_NE(reported.find("&Email=a+b%40c.d&"), std::string::npos) << reported;
  // UploadID has no trailing "&" because it may be the last parameter of the query.
  EXPECT_NE(reported.find("&UploadID=id+1"), std::string::npos) << reported;
}

}  // namespace
}  // namespace qm
