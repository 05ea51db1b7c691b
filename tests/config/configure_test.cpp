/*
 * Tests how a CConfigure record is filled from configure labels, how 64-bit machines remap three
 * downloader ids to addresses built from the environment's hosts, how the candidate address list
 * and installer name are derived, what clearContent keeps, and how integer texts are parsed. A
 * map-backed label source stands in for the layout, and a hand-built environment fixes the 64-bit
 * answer and the host list.
 */
#include "CConfigure.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>

#include "IntegerText.h"
#include "reporting/IWebLog.h"

using namespace qm;

namespace {

// The configure labels as a map; absent names read as empty texts.
class MapLabels : public ILabelSource {
 public:
  // Takes the labels by value; tests then change single entries through labels_.
  explicit MapLabels(std::map<std::string, std::string> labels) : labels_(std::move(labels)) {}
  std::string labelText(const std::string& name) const override {
    auto it = labels_.find(name);
    // A missing label reads as an empty text, just like an empty label.
    return it == labels_.end() ? std::string() : it->second;
  }
  std::map<std::string, std::string> labels_;
};

// The same values the run test expects in the log from the built-in skin's record.
MapLabels shippedLabels() {
  return MapLabels({{"Downloader_id", "32"},
                    {"Software_id", "301"},
                    {"Site_id", "101"},
                    {"Language_id", "1033"},
                    {"Software_name", "Quillmarsh Kestrelio"},
                    {"Software_version", "5.0.0.0"},
                    {"Process_name", "RedUdireRirev.exe"},
                    {"Download_url", "https://dl.example/downloads/extra/kestrelio_setup.exe"},
                    {"Extra_download_url", "http://dl.mirror.example/kestrelio_setup.exe"},
                    {"Filesize", "1435451"}});
}

// The 64-bit answer is fixed per test; the four hosts are the bases the remapped ids build their
// addresses from.
ConfigureEnvironment environment(bool wow64) {
  ConfigureEnvironment env;
  env.isWow64 = [wow64] { return wow64; };
  env.hosts = {"http://dl.mirror.test", "https://download.main.test", "https://download.second.test",
               "https://download.other.test"};
  return env;
}

}  // namespace

TEST(CConfigureTest, LoadFromFileReadsEveryLabel) {
  // The constructor's zero ids are overwritten by the labels.
  CConfigure record(0, 0, 0, environment(false));
  // 1 means the load succeeded.
  ASSERT_EQ(record.loadFromFile(shippedLabels()), 1);
  EXPECT_EQ(record.loadState, Loaded);
  EXPECT_EQ(record.loadSource, File);
  EXPECT_EQ(record.downloaderId, 32);
  EXPECT_EQ(record.softwareId, 301);
  EXPECT_EQ(record.siteId, 101);
  EXPECT_EQ(record.languageId, 1033);
  EXPECT_EQ(record.softwareName, "Quillmarsh Kestrelio");
  EXPECT_EQ(record.processName, "RedUdireRirev.exe");
  EXPECT_EQ(record.fileSize, 1435451);
  // The candidate list holds the primary address, then the extra one.
  EXPECT_EQ(record.downloadUrls,
            (std::vector<std::string>{"https://dl.example/downloads/extra/kestrelio_setup.exe",
                                      "http://dl.mirror.example/kestrelio_setup.exe"}));
  // The download file's name without ".exe", then the version, then ".exe".
  EXPECT_EQ(record.installerFileName(), "kestrelio_setup5.0.0.0.exe");
}

TEST(CConfigureTest, SixtyFourBitIdsTakeTheBuiltInAddresses) {
  struct Case {
    const char* layoutId;
    bool wow64;
    int32_t id;
    const char* primary;
    const char* extra;
  };
  // The primary address is always on the first host; the extra one is on the second, fourth or
  // third host for 81, 83 and 82. Without 64-bit, 67 keeps the layout's addresses.
  const Case cases[] = {
      {"67", false, 67, "https://dl.example/downloads/extra/kestrelio_setup.exe",
       "http://dl.mirror.example/kestrelio_setup.exe"},
      {"67", true, 81, "http://dl.mirror.test/Salvendra_qx_x64.exe",
       "https://download.main.test/downloads/extra/Salvendra_qx_x64.exe"},
      // The crossing: 68 becomes 83 and 69 becomes 82.
      {"68", true, 83, "http://dl.mirror.test/Salvendra_slv_x64.exe",
       "https://download.other.test/downloads/extra/Salvendra_slv_x64.exe"},
      {"69", true, 82, "http://dl.mirror.test/Salvendra_net_x64.exe",
       "https://download.second.test/downloads/extra/Salvendra_net_x64.exe"},
      // An id that is already a 64-bit one is never adjusted: its own addresses stay.
      {"81", true, 81, "https://dl.example/downloads/extra/kestrelio_setup.exe",
       "http://dl.mirror.example/kestrelio_setup.exe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layoutId) + (c.wow64 ? " on 64-bit" : " on 32-bit"));
    MapLabels labels = shippedLabels();
    labels.labels_["Downloader_id"] = c.layoutId;
    CConfigure record(0, 0, 0, environment(c.wow64));
    record.loadFromFile(labels);
    EXPECT_EQ(record.downloaderId, c.id);
    EXPECT_EQ(record.downloadUrl, c.primary);
    EXPECT_EQ(record.extraDownloadUrl, c.extra);
  }
}

TEST(CConfigureTest, BuiltInAddressesApplyEvenWhenTheLayoutHasNone) {
  // Only the downloader id is given, yet the remap still supplies both addresses.
  MapLabels labels(std::map<std::string, std::string>{{"Downloader_id", "67"}});
  CConfigure record(0, 0, 0, environment(true));
  record.loadFromFile(labels);
  EXPECT_EQ(record.downloadUrls.size(), 2u);
}

TEST(CConfigureTest, CandidateListSkipsEmptyAddresses) {
  MapLabels onlyExtra(std::map<std::string, std::string>{{"Extra_download_url", "http://x/y.exe"}});
  CConfigure record(0, 0, 0, environment(false));
  record.loadFromFile(onlyExtra);
  // The empty primary address is left out, so the list holds only the extra one.
  EXPECT_EQ(record.downloadUrls, std::vector<std::string>{"http://x/y.exe"});

  CConfigure empty(0, 0, 0, environment(false));
  empty.loadFromFile(MapLabels(std::map<std::string, std::string>{}));
  EXPECT_TRUE(empty.downloadUrls.empty());
  // Even an empty label set counts as loaded, and its installer name is just ".exe".
  EXPECT_EQ(empty.loadState, Loaded);
  EXPECT_EQ(empty.installerFileName(), ".exe");
}

TEST(CConfigureTest, ClearContentKeepsIdsAndSecondaryAddresses) {
  CConfigure record(0, 0, 0, environment(false));
  record.loadFromFile(shippedLabels());
  record.md5Extra = "abc";
  record.cnetDownloadUrl = "http://page";
  // 1 means cleared; the load state, source, primary address, candidate list and size are reset.
  EXPECT_EQ(record.clearContent(), 1);
  EXPECT_EQ(record.loadState, NotLoaded);
  EXPECT_EQ(record.loadSource, None);
  EXPECT_TRUE(record.downloadUrl.empty());
  EXPECT_TRUE(record.downloadUrls.empty());
  EXPECT_EQ(record.fileSize, 0);
  // Empty once cleared, unlike the ".exe" of a loaded record with no labels.
  EXPECT_EQ(record.installerFileName(), "");
  // The ids, the extra address, md5Extra and cnetDownloadUrl all survive the clear.
  EXPECT_EQ(record.downloaderId, 32);
  EXPECT_EQ(record.languageId, 1033);
  EXPECT_EQ(record.extraDownloadUrl, "http://dl.mirror.example/kestrelio_setup.exe");
  EXPECT_EQ(record.md5Extra, "abc");
  EXPECT_EQ(record.cnetDownloadUrl, "http://page");
}

TEST(CConfigureTest, IntegerTextsParseLikeTheRuntime) {
  // Leading spaces are skipped and one sign is accepted; parsing stops at the first non-digit; a
  // text with no digits right after the sign gives 0; values past the 32-bit range clamp to its
  // limits.
  const std::pair<const char*, int32_t> cases32[] = {
      {"1033", 1033}, {"  42", 42},  {"-1", -1},  {"+7", 7},        {"12abc", 12},
      {"abc", 0},     {"", 0},       {"- 5", 0},  {"99999999999", std::numeric_limits<int32_t>::max()},
      {"-99999999999", std::numeric_limits<int32_t>::min()}};
  for (const auto& [text, value] : cases32) EXPECT_EQ(parseInt32(text), value) << text;
  // The 64-bit parser keeps values beyond the 32-bit range.
  EXPECT_EQ(parseInt64("5000000000"), 5000000000LL);
  EXPECT_EQ(parseInt64("1435451"), 1435451);
}
