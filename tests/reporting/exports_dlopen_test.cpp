// Loads the web-log library the way another program would: by path, with dlopen, and
// reaches the client only through the exported functions and its table of operations.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "reporting/IWebLog.h"
#include "support/TempFolder.h"

namespace {

using Create = qm::IWebLog* (*)();
using Destroy = void (*)(qm::IWebLog*);
using Nsis = int (*)(int, int, int, int);

class ExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A client made through the exports keeps its analytics cookie in the current folder.
    previousFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    library_ = dlopen(QM_WEBLOG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (library_) dlclose(library_);
    std::filesystem::current_path(previousFolder_);
  }
  template <typename F>
  F find(const char* name) {
    return reinterpret_cast<F>(dlsym(library_, name));
  }

  qm::testing::TempFolder folder_;
  std::filesystem::path previousFolder_;
  void* library_ = nullptr;
};

TEST_F(ExportsTest, TheThreeFunctionsAreExportedUnderTheirPlainNames) {
  EXPECT_NE(find<Create>("CreateExportObj"), nullptr);
  EXPECT_NE(find<Destroy>("DestroyExportObj"), nullptr);
  EXPECT_NE(find<Nsis>("NSISLog"), nullptr);
}

TEST_F(ExportsTest, AClientCreatedThroughTheLibraryAnswersThroughItsOperations) {
  auto create = find<Create>("CreateExportObj");
  auto destroy = find<Destroy>("DestroyExportObj");
  ASSERT_NE(create, nullptr);
  ASSERT_NE(destroy, nullptr);

  qm::IWebLog* client = create();
  ASSERT_NE(client, nullptr);
  // Calls that are refused before any request is made, so nothing leaves the machine.
  const char* reply = nullptr;
  EXPECT_EQ(client->QueryTools(&reply, 0, 1033), -1);
  EXPECT_EQ(client->QueryDownloader(&reply, 32, 1033, 0), -1);
  EXPECT_EQ(client->ReportLog(0, "", "", ""), -1);
  EXPECT_EQ(client->AddUserLog(7, 1, "", 32, 1033, 101, "", "", 0, 0), -1);  // no identity yet
  EXPECT_EQ(client->SendEvent("UA-1", "Downloader", "", "c", "a", "", "&cd1=1"), -2);
  EXPECT_EQ(reply, nullptr);
  destroy(client);
  destroy(nullptr);
}

}  // namespace
