// The product record asked of a real vendor-service over HTTP, as the Setup does at start.
#include <gtest/gtest.h>

#include <filesystem>

#include "ProductRecordLoad.h"
#include "platform/Registry.h"
#include "reporting/WebLog.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs the vendor-service as a child process on a port it picks itself, serving one file from the
// temp folder.
class ServiceAnswerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_ / "files");
    folder_.write("files/kestrelio_setup.exe", "installer bytes");
    service_ = qm::testing::ChildProcess::start(
        VENDOR_SERVICE_EXE, {"--port", "0", "--quiet", "--files", (folder_ / "files").string()});
    ASSERT_TRUE(service_);
    auto ready = service_->readLine(10s);
    // The service's first line, "listening on <base>", shows it is ready and names the base URL;
    // waits up to 10 s for it.
    ASSERT_TRUE(ready && ready->rfind("listening on ", 0) == 0) << ready.value_or("(nothing)");
    base_ = ready->substr(std::string("listening on ").size());
    // Registry roots kept inside the temp folder, for the WebLog to use.
    registry_ = std::make_unique<qm::platform::RegistryStore>((folder_ / "m").string(),
                                                              (folder_ / "u").string());
  }
  void TearDown() override {
    // The service may already be gone, as in the unreachable-service test.
    if (service_) service_->terminate();
  }

  qm::ConfigureEnvironment environment(const std::string& base) {
    qm::ConfigureEnvironment env;
    env.isWow64 = [] { return false; };
    env.traceFolder = folder_.path().string() + "/";
    // Each web log is a real WebLog under the service base, keeping its cookies in the temp
    // folder.
    env.makeWebLog = [this, base] {
      qm::WebLogSettings settings = qm::WebLogSettings::underBase(base);
      settings.cookieFolder = folder_.path().string();
      return std::make_unique<qm::WebLog>(*registry_, settings);
    };
    return env;
  }

  qm::testing::TempFolder folder_;
  std::unique_ptr<qm::testing::ChildProcess> service_;
  std::string base_;
  std::unique_ptr<qm::platform::RegistryStore> registry_;
};

// A fixed layout with the same ids as the downloader tests and no download URL.
class Labels : public qm::ILabelSource {
 public:
  std::string labelText(const std::string& name) const override {
    if (name == "Downloader_id") return "32";
    if (name == "Site_id") return "101";
    if (name == "Language_id") return "1033";
    if (name == "Software_name") return "From Layout";
    return {};
  }
};

}  // namespace

TEST_F(ServiceAnswerTest, TheServicesAnswerFillsTheRecord) {
  qm::ProductRecordLoad load = qm::loadProductRecord(Labels(), environment(base_));
  const qm::CConfigure& record = *load.record;
  EXPECT_EQ(record.loadSource, qm::Xml);
  EXPECT_EQ(record.softwareName, "Quillmarsh Kestrelio");
  // The size the service reports is the byte length of the file written in SetUp.
  EXPECT_EQ(record.fileSize, static_cast<int64_t>(std::string("installer bytes").size()));
  EXPECT_EQ(record.md5, "92e746f0c579159888b6d46cc04bec37");
  ASSERT_FALSE(record.downloadUrls.empty());
  // The first download URL points under the service's base at the served file.
  EXPECT_EQ(record.downloadUrls[0], base_ + "/downloads/extra/kestrelio_setup.exe");
}

TEST_F(ServiceAnswerTest, AnUnreachableServiceFallsBackToTheLayout) {
  // The service is stopped before the load while base_ still names its port, so every query fails
  // to connect.
  service_->terminate();
  service_.reset();
  qm::ProductRecordLoad load = qm::loadProductRecord(Labels(), environment(base_));
  EXPECT_EQ(load.record->loadSource, qm::File);
  EXPECT_EQ(load.record->softwareName, "From Layout");
}
