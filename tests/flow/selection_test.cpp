/*
 * Tests how a download address is read from a product page and how a download source is chosen
 * among mirror candidates. The fixture starts two local vendor services over one shared folder
 * that holds a patterned file of several megabytes; the slow service is started with a value a
 * tenth of the fast one's. Each test points a fresh record at the fast service's file. It builds a
 * new selection from the fixture's record, window, progress and environment whenever it needs one.
 * The failure counter lives in the fixture's registry under the record's software name, so it
 * persists across selection objects.
 */
#include <gtest/gtest.h>

#include "Common/DownloadSourceSelection.h"
#include "Common/UninstallValues.h"
#include "FlowTestSupport.h"

namespace qm::test {
namespace {

// The test expects the address to start right after the marker data-dl-url=' and run to the next
// apostrophe, or to the end of the text if there is none. Only the first marker counts, and a
// double-quoted value yields an empty address.
TEST(PageDownloadAddressTest, TakesTheTextBetweenTheMarkerAndTheNextApostrophe) {
  struct Case {
    std::string page;
    std::string address;
  };
  const Case cases[] = {
      {"<a data-dl-url='http://h/a.exe' href='x'>", "http://h/a.exe"},
      {"<a data-dl-url='http://h/first'><a data-dl-url='http://h/second'>", "http://h/first"},
      {"<a data-dl-url='http://h/unterminated", "http://h/unterminated"},
      {"<a data-dl-url=''>", ""},
      {"<a data-dl-url=\"http://h/double-quoted\">", ""},
      {"no marker here", ""},
      // The page is text: it ends at its first zero byte.
      {std::string("<p>\0<a data-dl-url='http://h/hidden'>", 36), ""},
  };
  for (const auto& c : cases) {
    // The page text is printed with any failure, so the failing case can be told apart.
    SCOPED_TRACE(c.page);
    EXPECT_EQ(pageDownloadAddress(c.page), c.address);
  }
}

// A file larger than one range, so every test connection is throttled all along.
std::string patternBytes(size_t size) {
  std::string bytes(size, '\0');
  // Each byte is the low byte of i*131+7: 7, 138, 13, and so on. The file therefore has varied
  // content rather than one repeated byte.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  return bytes;
}

// FlowFixture supplies the window, progress, environment, registry, events and tempFolder that the
// tests use.
class DownloadSourceSelectionTest : public ::testing::Test, public FlowFixture {
 protected:
  // This runs once for the whole suite, so every test shares the file and both services. The file
  // size 3<<20 is 3,145,728 bytes.
  static void SetUpTestSuite() {
    files_ = new TempFolder;
    writeFile((files_->path() / "kestrelio_setup.exe").string(), patternBytes(3 << 20));
    slow_ = new VendorService;
    fast_ = new VendorService;
    // A failed ASSERT here returns only from this static function; the services it checks are left
    // as they are.
    ASSERT_TRUE(slow_->start(files_->path().string(), 40000));
    ASSERT_TRUE(fast_->start(files_->path().string(), 400000));
  }
  // The services are deleted before the folder they serve from.
  static void TearDownTestSuite() {
    delete slow_;
    delete fast_;
    delete files_;
  }
  void SetUp() override {
    // Every test starts with the fast service's file as the record's download address.
    record = makeRecord(fast_->fileUrl("kestrelio_setup.exe"));
  }
  // A new selection is built on each call. Any state that must last between calls has to be kept
  // in the record or the registry.
  DownloadSourceSelection selection() { return DownloadSourceSelection(*record, window, progress, environment); }
  void setCounter(const std::string& text) {
    ASSERT_TRUE(writeUninstallValue(registry, record->softwareName, kRequestTooMuchTimes, text));
  }
  std::string counter() {
    std::string text;
    // "<missing>" sets an absent value apart from any text that is stored.
    return readUninstallValue(registry, record->softwareName, kRequestTooMuchTimes, &text) ? text
                                                                                            : "<missing>";
  }
  // This is the work folder where the speed test writes its temp and temp.xml files.
  std::string workFolder() const { return tempFolder + "kestrelio_setup/"; }

  // These are static inline pointers, so there is one instance per suite, created and destroyed by
  // the suite hooks.
  static inline TempFolder* files_ = nullptr;
  static inline VendorService* slow_ = nullptr;
  static inline VendorService* fast_ = nullptr;
  std::unique_ptr<CConfigure> record;
};

// The test expects these rules. An absent counter becomes "1" on its first increment. Delivery
// hosts are forbidden from 4 upward, so 3 still allows them. A stored 9 goes to 10. Any text that
// is not a positive number reads as no failures and restarts at 1.
TEST_F(DownloadSourceSelectionTest, FailureCounterStartsAtOneAndForbidsDeliveryHostsFromFour) {
  EXPECT_FALSE(selection().isForbidCDN());
  ASSERT_TRUE(selection().incrementRequestTooMuchTimes());
  EXPECT_EQ(counter(), "1");
  for (int i = 0; i < 2; ++i) selection().incrementRequestTooMuchTimes();
  EXPECT_EQ(counter(), "3");
  EXPECT_FALSE(selection().isForbidCDN());
  selection().incrementRequestTooMuchTimes();
  EXPECT_TRUE(selection().isForbidCDN());

  setCounter("9");
  selection().incrementRequestTooMuchTimes();
  EXPECT_EQ(counter(), "10");
  EXPECT_TRUE(selection().isForbidCDN());

  // Text that is no positive number starts over.
  for (const char* text : {"abc", "-3", "0"}) {
    setCounter(text);
    EXPECT_FALSE(selection().isForbidCDN());
    selection().incrementRequestTooMuchTimes();
    EXPECT_EQ(counter(), "1") << text;
  }
}

TEST_F(DownloadSourceSelectionTest, PageAddressIsReadFromTheProductPage) {
  // findPageDownloadUrl fetches the page at record->cnetDownloadUrl and reads the marker from it.
  record->cnetDownloadUrl = fast_->base + "/download-page";
  EXPECT_EQ(selection().findPageDownloadUrl(), fast_->fileUrl("kestrelio_setup.exe"));

  record->cnetDownloadUrl.clear();
  EXPECT_EQ(selection().findPageDownloadUrl(), "");
  // A page without the marker.
  record->cnetDownloadUrl = fast_->base + "/downloads/service/softwarelog.txt";
  EXPECT_EQ(selection().findPageDownloadUrl(), "");
  // Nobody listening.
  record->cnetDownloadUrl = "http://127.0.0.1:1/download-page";
  // The test expects a refused connection on port 1 of the loopback address to give an empty
  // result.
  EXPECT_EQ(selection().findPageDownloadUrl(), "");
}

TEST_F(DownloadSourceSelectionTest, FastestOfTwoThrottledMirrorsIsChosen) {
  const std::vector<std::string> candidates{slow_->fileUrl("kestrelio_setup.exe"),
                                            fast_->fileUrl("kestrelio_setup.exe")};
  // The slow mirror comes first and the fast one second, so the result must be the second
  // candidate. The UrlUsed value "2" is its 1-based position.
  EXPECT_EQ(selection().checkRemotePath(candidates), candidates[1]);
  EXPECT_EQ(events.events(), (std::vector<PostedEvent>{{11524, "UrlUsed", "2", "DownloaderInfo"}}));
  // Eight steps per candidate and one after each: 0..5 for the first, 5..10 for the second.
  EXPECT_EQ(window.progressValues(),
            (std::vector<int>{0, 1, 1, 2, 3, 3, 4, 5, 5, 5, 6, 6, 7, 8, 8, 9, 10, 10}));
  // A successful selection raises no message box.
  EXPECT_TRUE(window.callsStartingWith("box").empty());
  // The test files are gone.
  EXPECT_FALSE(fileExists(workFolder() + "temp"));
  // The speed test's temporary files must be removed from the work folder afterwards.
  EXPECT_FALSE(fileExists(workFolder() + "temp.xml"));
}

TEST_F(DownloadSourceSelectionTest, EqualCandidatesKeepTheFirst) {
  // The whole file arrives within the test, so both deliver the same size.
  writeFile((files_->path() / "small.exe").string(), "tiny");
  const std::string smallUrl = fast_->fileUrl("small.exe");
  // Two steps of 300 ms keep the test short and still let the four-byte file arrive completely
  // from both candidates.
  environment.timings.speedTestSteps = 2;
  environment.timings.speedTestStep = std::chrono::milliseconds(300);
  // A tie keeps the first candidate, which the UrlUsed value "1" confirms.
  EXPECT_EQ(selection().checkRemotePath({smallUrl, smallUrl + "?again"}), smallUrl);
  EXPECT_EQ(events.summary(), std::vector<std::string>{"UrlUsed:1"});
}

TEST_F(DownloadSourceSelectionTest, DeliveryHostsAreLeftOutOnceTheCounterReachesFour) {
  // The query names a delivery host without changing what the server sends.
  const std::vector<std::string> candidates{fast_->fileUrl("kestrelio_setup.exe?via=cdn"),
                                            slow_->fileUrl("kestrelio_setup.exe?via=dl.x")};
  // At 4 both candidates count as delivery hosts and are left out. With none remaining, the test
  // expects box 8, no events and no progress.
  setCounter("4");
  EXPECT_EQ(selection().checkRemotePath(candidates), "");
  EXPECT_EQ(window.callsStartingWith("box"), std::vector<std::string>{"box 8"});
  EXPECT_TRUE(events.events().empty());
  EXPECT_TRUE(window.progressValues().empty());

  setCounter("3");
  // At 3 the same candidates are tested again, and the fast first one wins.
  EXPECT_EQ(selection().checkRemotePath(candidates), candidates[0]);
}

TEST_F(DownloadSourceSelectionTest, NoCandidateDeliveringRaisesUrlFail) {
  // Neither candidate delivers anything, so the test expects box 8 and no UrlUsed event.
  EXPECT_EQ(selection().checkRemotePath({"http://127.0.0.1:1/x.exe", "http://127.0.0.1:1/y.exe"}), "");
  EXPECT_EQ(window.callsStartingWith("box"), std::vector<std::string>{"box 8"});
  EXPECT_TRUE(events.events().empty());

  // An empty candidate list raises a second box.
  EXPECT_EQ(selection().checkRemotePath({}), "");
  EXPECT_EQ(window.callsStartingWith("box").size(), 2u);
}

}  // namespace
}  // namespace qm::test
