// The vendor-service binary, started on a free port over a folder of known files, and
// every route checked from the outside as the Setup and the demo use it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <tinyxml2.h>

#include <chrono>
#include <map>
#include <sstream>

#include "support/ChildProcess.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace {

using namespace qm::testing;
using namespace std::chrono_literals;

// Known answers: the MD5 digests of these two texts are published test vectors.
constexpr const char* kFox = "The quick brown fox jumps over the lazy dog";
// The expected digests of the two texts, compared with the Md5 field of product records.
constexpr const char* kFoxMd5 = "9e107d9d372bb6826bd81d3542a419d6";
constexpr const char* kFoxDot = "The quick brown fox jumps over the lazy dog.";
constexpr const char* kFoxDotMd5 = "e4d909c290d0fb1ca068ffaddf22cbd0";
constexpr const char* kSecret = "not for download";

// A xorshift32 sequence with a fixed seed, so every call for a given size returns the same bytes
// and tests rebuild the expected content rather than keeping a copy; each byte is the low 8 bits
// of one step.
std::string patternBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x & 0xFF);
  }
  return bytes;
}

struct RunningService {
  std::unique_ptr<ChildProcess> process;
  int port = 0;
  std::string base;

  // "--port 0" comes first so the system picks a free port; the service reports that port in its
  // first output line, which is parsed here.
  bool start(const std::vector<std::string>& args) {
    std::vector<std::string> all{"--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    process = ChildProcess::start(VENDOR_SERVICE_EXE, all);
    if (!process) return false;
    // Waits up to 10 s for the first line; a timeout or a different first line counts as a failed
    // start.
    const auto line = process->readLine(10s);
    const std::string prefix = "listening on http://127.0.0.1:";
    if (!line || line->rfind(prefix, 0) != 0) return false;
    port = std::stoi(line->substr(prefix.size()));
    base = "http://127.0.0.1:" + std::to_string(port);
    return port > 0;
  }
  // Each call builds a new client for the reported port, so a caller that does not enable
  // keep-alive gets no shared connection.
  httplib::Client client() const {
    httplib::Client cli("127.0.0.1", port);
    cli.set_read_timeout(10, 0);
    return cli;
  }
};

class VendorServiceTest : public ::testing::Test {
 protected:
  // One service is shared by the whole suite: the installer, a large pattern file, a hidden file
  // inside the served folder, and a secret file next to it outside. Tests that change these files
  // restore them before asserting.
  static void SetUpTestSuite() {
    root_ = new TempFolder;
    const auto files = *root_ / "files";
    std::filesystem::create_directories(files / "sub");
    writeFile(files / "fox_setup.exe", kFox);
    writeFile(files / "big.bin", patternBytes(kBigSize));
    writeFile(files / ".hidden", kSecret);
    writeFile(*root_ / "secret.txt", kSecret);
    service_ = new RunningService;
    ASSERT_TRUE(service_->start({"--files", files.string(), "--installer", "fox_setup.exe",
                                 "--hits", (*root_ / "hits.txt").string(), "--city",
                                 "Wellington"}));
  }
  // The service is deleted first, so it no longer runs when the folder it serves is removed.
  static void TearDownTestSuite() {
    delete service_;
    delete root_;
  }

  static httplib::Result get(const std::string& target, const httplib::Headers& headers = {}) {
    auto cli = service_->client();
    return cli.Get(target.c_str(), headers);
  }

  // 3 MiB plus 17 bytes, that is 3 145 745 bytes with last index 3 145 744, so the file does not
  // end on a MiB boundary.
  static constexpr std::size_t kBigSize = 3 * 1024 * 1024 + 17;
  static TempFolder* root_;
  static RunningService* service_;
};

TempFolder* VendorServiceTest::root_ = nullptr;
RunningService* VendorServiceTest::service_ = nullptr;

// Maps each child element of the root to its text, with an empty string for no text; a later child
// of the same name wins, and a body that does not parse gives an empty map.
std::map<std::string, std::string> recordFields(const std::string& xml) {
  std::map<std::string, std::string> fields;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(xml.c_str(), xml.size()) != tinyxml2::XML_SUCCESS) return fields;
  for (auto* e = doc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement()) {
    fields[e->Name()] = e->GetText() ? e->GetText() : "";
  }
  return fields;
}

TEST_F(VendorServiceTest, ServerListFileAnswersItsOwnBaseAddressBare) {
  auto res = get("/downloads/service/softwarelog.txt");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The body must equal the base exactly, with no line break.
  EXPECT_EQ(res->body, service_->base);  // taken verbatim by the client: no line break
}

TEST_F(VendorServiceTest, ProductRecordDescribesTheServedInstaller) {
  // The ids arrive zero-padded; Downloader_id is expected as "81", without the leading zeros.
  auto res = get("/QueryDownloader?LanguageId=00001033&SoftWareID=00000081&SiteID=00000101");
  ASSERT_TRUE(res);
  ASSERT_EQ(res->status, 200);
  auto f = recordFields(res->body);
  EXPECT_EQ(f["Downloader_id"], "81");  // the id asked for comes back
  EXPECT_EQ(f["Software_id"], "301");
  EXPECT_EQ(f["Site_id"], "101");
  EXPECT_EQ(f["Software_name"], "Quillmarsh Kestrelio");
  EXPECT_EQ(f["Software_version"], "5.0.0.0");
  EXPECT_EQ(f["Process_name"], "RedUdireRirev.exe");
  EXPECT_EQ(f["Md5"], kFoxMd5);
  EXPECT_EQ(f["Filesize"], std::to_string(std::string(kFox).size()));
  EXPECT_EQ(f["Download_url"], service_->base + "/downloads/extra/fox_setup.exe");
  EXPECT_EQ(f["Extra_download_url"], service_->base + "/mirror/fox_setup.exe");
  EXPECT_EQ(f["Cnet_download_url"], service_->base + "/download-page");
  EXPECT_EQ(f.count("Language_id"), 0u);

  // Both addresses deliver exactly the described file.
  for (const char* key : {"Download_url", "Extra_download_url"}) {
    // The path is cut out of the handed-out address, because the client is already bound to the
    // service's port.
    auto file = get(f[key].substr(service_->base.size()));
    ASSERT_TRUE(file) << key;
    EXPECT_EQ(file->body, kFox) << key;
  }
}

TEST_F(VendorServiceTest, ProductRecordFollowsAReplacedInstaller) {
  const auto installer = *root_ / "files" / "fox_setup.exe";
  // The file is changed just before the request and restored right after it, before any assertion
  // can end the test, so the shared file is left as it was.
  writeFile(installer, kFoxDot);
  auto res = get("/QueryDownloader?LanguageId=00001033&SoftWareID=00000032&SiteID=00000101");
  writeFile(installer, kFox);
  ASSERT_TRUE(res);
  auto f = recordFields(res->body);
  // The digest and size come from the file as it is at request time.
  EXPECT_EQ(f["Md5"], kFoxDotMd5);
  EXPECT_EQ(f["Filesize"], std::to_string(std::string(kFoxDot).size()));
}

TEST_F(VendorServiceTest, ProductRecordRefusesIncompleteQueriesAndMissingInstaller) {
  // Queries missing SiteID, missing every parameter, or with a non-numeric LanguageId all get 400.
  for (const char* target : {"/QueryDownloader", "/QueryDownloader?LanguageId=1033&SoftWareID=32",
                             "/QueryDownloader?LanguageId=x&SoftWareID=32&SiteID=101"}) {
    auto res = get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 400) << target;
  }
  const auto installer = *root_ / "files" / "fox_setup.exe";
  // While the installer is gone the record must not be served; the rename is undone before the
  // checks.
  std::filesystem::rename(installer, *root_ / "away.exe");
  auto res = get("/QueryDownloader?LanguageId=00001033&SoftWareID=00000032&SiteID=00000101");
  std::filesystem::rename(*root_ / "away.exe", installer);
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 503);  // not 200: the Setup must fall back to its own record
}

struct RangeCase {
  const char* header;
  int status;
  std::size_t first;   // expected slice of the file
  std::size_t length;
  const char* contentRange;  // "" when none is expected
};

TEST_F(VendorServiceTest, InstallerDownloadAnswersRanges) {
  const std::string big = patternBytes(kBigSize);
  const std::string total = std::to_string(kBigSize);
  // Worked bounds for the 3 145 745-byte file: "bytes=3145728-" runs to 3 145 744, 17 bytes;
  // "bytes=3145740-9999999" is clipped to 5 bytes; "bytes=-10" starts at 3 145 735; a suffix
  // longer than the file gives all of it as 206.
  const RangeCase cases[] = {
      {"", 200, 0, kBigSize, ""},
      {"bytes=0-1048575", 206, 0, 1048576, "bytes 0-1048575/"},
      {"bytes=1048576-2097151", 206, 1048576, 1048576, "bytes 1048576-2097151/"},
      {"bytes=3145728-", 206, 3145728, 17, "bytes 3145728-3145744/"},
      {"bytes=3145740-9999999", 206, 3145740, 5, "bytes 3145740-3145744/"},
      {"bytes=-10", 206, kBigSize - 10, 10, "bytes 3145735-3145744/"},
      {"bytes=-99999999", 206, 0, kBigSize, "bytes 0-3145744/"},
      {"bytes=0-0,5-9", 200, 0, kBigSize, ""},  // several ranges: the whole file
      // A unit other than bytes and a range that makes no sense are ignored, as HTTP
      // asks, not refused.
      {"items=0-5", 200, 0, kBigSize, ""},
      {"bytes=5-2", 200, 0, kBigSize, ""},
      {"bytes=a-b", 200, 0, kBigSize, ""},
      {"bytes=5-2,0-1", 200, 0, kBigSize, ""},
      {"bytes=18446744073709551616-", 416, 0, 0, ""},
  };
  for (const RangeCase& c : cases) {
    httplib::Headers headers;
    // An empty header in the table means no Range header is sent at all.
    if (*c.header) headers.emplace("Range", c.header);
    auto res = get("/downloads/extra/big.bin", headers);
    ASSERT_TRUE(res) << c.header;
    EXPECT_EQ(res->status, c.status) << c.header;
    // A 416 answer has no slice to compare, so the remaining checks are skipped.
    if (c.status == 416) continue;
    EXPECT_EQ(res->get_header_value("Content-Length"), std::to_string(c.length)) << c.header;
    EXPECT_TRUE(res->body == big.substr(c.first, c.length)) << c.header;
    // The expected Content-Range is the listed prefix plus the full size; where none is expected,
    // get_header_value returns an empty string for the missing header.
    const std::string expectedRange = *c.contentRange ? c.contentRange + total : "";
    EXPECT_EQ(res->get_header_value("Content-Range"), expectedRange) << c.header;
  }
}

TEST_F(VendorServiceTest, RangesOfSeveralRequestsOnOneConnectionStayApart) {
  const std::string big = patternBytes(kBigSize);
  auto cli = service_->client();
  // Keep-alive makes the four requests share one connection, so any range state left from a
  // request would show in the next one.
  cli.set_keep_alive(true);
  const struct {
    const char* name;
    const char* value;
    int status;
    std::size_t first, length;
  } requests[] = {
      {"range", "bytes=10-19", 206, 10, 10},  // header names are not case-sensitive
      {"", "", 200, 0, kBigSize},             // the range before does not carry over
      {"RANGE", "items=1-2", 200, 0, kBigSize},
      {"Range", "bytes=-3", 206, kBigSize - 3, 3},
  };
  for (const auto& r : requests) {
    httplib::Headers headers;
    if (*r.name) headers.emplace(r.name, r.value);
    auto res = cli.Get("/downloads/extra/big.bin", headers);
    ASSERT_TRUE(res) << r.value;
    EXPECT_EQ(res->status, r.status) << r.value;
    EXPECT_TRUE(res->body == big.substr(r.first, r.length)) << r.value;
  }
}

TEST_F(VendorServiceTest, RangeBeyondTheEndIsNotSatisfiable) {
  // The first start is exactly the file size, one byte past the end; the second does not fit in 64
  // bits.
  for (const char* header : {"bytes=3145745-", "bytes=99999999999999999999999-"}) {
    auto res = get("/downloads/extra/big.bin", {{"Range", header}});
    ASSERT_TRUE(res) << header;
    EXPECT_EQ(res->status, 416) << header;
    EXPECT_TRUE(res->body.empty()) << header;
  }
  auto res = get("/downloads/extra/big.bin", {{"Range", "bytes=3145745-"}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->get_header_value("Content-Range"), "bytes */" + std::to_string(kBigSize));
}

TEST_F(VendorServiceTest, HeadGivesTheLengthWithoutABody) {
  auto cli = service_->client();
  auto whole = cli.Head("/mirror/big.bin");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->get_header_value("Content-Length"), std::to_string(kBigSize));
  EXPECT_EQ(whole->get_header_value("Accept-Ranges"), "bytes");
  EXPECT_TRUE(whole->body.empty());

  // A HEAD request with a range reports the length of the slice, 100 bytes here, and its
  // Content-Range.
  auto part = cli.Head("/mirror/big.bin", {{"Range", "bytes=100-199"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(part->status, 206);
  EXPECT_EQ(part->get_header_value("Content-Length"), "100");
  EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 100-199/" + std::to_string(kBigSize));
}

TEST_F(VendorServiceTest, MissingFilesAndFoldersAre404) {
  for (const char* target : {"/downloads/extra/nothing.exe", "/downloads/extra/sub",
                             "/mirror/nothing.exe"}) {
    auto res = get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 404) << target;
  }
}

TEST_F(VendorServiceTest, NothingOutsideTheFolderOrHiddenIsServed) {
  // Literal and percent-encoded dots and slashes, a backslash, a hidden name and an encoded
  // absolute path; any status other than 200 or 206 passes, as long as no protected content leaks.
  for (const char* target :
       {"/downloads/extra/../secret.txt", "/downloads/extra/..%2Fsecret.txt",
        "/downloads/extra/%2e%2e%2fsecret.txt", "/downloads/extra/sub/../../secret.txt",
        "/mirror/..%5Csecret.txt", "/downloads/extra/.hidden", "/downloads/extra/%2Ehidden",
        "/downloads/extra/%2Fetc%2Fpasswd"}) {
    auto res = get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_NE(res->status, 200) << target;
    EXPECT_NE(res->status, 206) << target;
    EXPECT_EQ(res->body.find(kSecret), std::string::npos) << target;
    EXPECT_EQ(res->body.find("root:"), std::string::npos) << target;
  }
}

TEST_F(VendorServiceTest, SymbolicLinksAreNeverServedOrDescribed) {
  const auto files = *root_ / "files";
  // Three links: one leaving the folder, one pointing to a file that is served, and one to a
  // system file; each must get 404, even the one whose target would be served.
  std::filesystem::create_symlink(*root_ / "secret.txt", files / "out.exe");
  std::filesystem::create_symlink(files / "fox_setup.exe", files / "in.exe");
  std::filesystem::create_symlink("/etc/passwd", files / "passwd");
  for (const char* target : {"/downloads/extra/out.exe", "/mirror/out.exe",
                             "/downloads/extra/in.exe", "/downloads/extra/passwd"}) {
    auto res = get(target);
    ASSERT_TRUE(res) << target;
    EXPECT_EQ(res->status, 404) << target;
    EXPECT_EQ(res->body.find(kSecret), std::string::npos) << target;
    EXPECT_EQ(res->body.find("root:"), std::string::npos) << target;
  }

  // The installer itself swapped for a link: no record that names a file nobody may fetch.
  const auto installer = files / "fox_setup.exe";
  std::filesystem::rename(installer, *root_ / "away.exe");
  std::filesystem::create_symlink(*root_ / "secret.txt", installer);
  auto record = get("/QueryDownloader?LanguageId=00001033&SoftWareID=00000032&SiteID=00000101");
  // The link is removed and the real installer put back before the assertions, so later tests see
  // the original file.
  std::filesystem::remove(installer);
  std::filesystem::rename(*root_ / "away.exe", installer);
  for (const char* link : {"out.exe", "in.exe", "passwd"}) std::filesystem::remove(files / link);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->status, 503);
}

TEST_F(VendorServiceTest, AddressesHandedOutIgnoreTheHostHeader) {
  // The Host header is replaced; every address and the page must still be built from the service's
  // own base.
  const httplib::Headers hostile{{"Host", "attacker.example:80"}};
  auto list = get("/downloads/service/softwarelog.txt", hostile);
  auto record =
      get("/QueryDownloader?LanguageId=00001033&SoftWareID=00000032&SiteID=00000101", hostile);
  auto page = get("/download-page", hostile);
  ASSERT_TRUE(list && record && page);
  EXPECT_EQ(list->body, service_->base);
  auto f = recordFields(record->body);
  for (const char* key : {"Download_url", "Extra_download_url", "Cnet_download_url"}) {
    // rfind with position 0 checks that each address starts with the base followed by "/".
    EXPECT_EQ(f[key].rfind(service_->base + "/", 0), 0u) << key << ": " << f[key];
  }
  EXPECT_EQ(page->body.find("attacker"), std::string::npos);
  EXPECT_NE(page->body.find(service_->base + "/downloads/extra/fox_setup.exe"), std::string::npos);
}

TEST_F(VendorServiceTest, CollectAnswersAGifAndRecordsEveryHitOnItsOwnLine) {
  auto cli = service_->client();
  const std::string first = "v=1&tid=UA-00000000-1&cid=ABC&t=event&ec=Setup&ea=Click&el=New Zealand";
  // A line break inside a hit must not split it across two lines of the hits file.
  const std::string second = "v=1&tid=UA-00000000-1&el=two\nlines";
  for (const std::string& hit : {first, second}) {
    auto res = cli.Post("/collect", hit, "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "image/gif");
    EXPECT_EQ(res->body.substr(0, 3), "GIF");
  }
  // A hit given as the query string of a GET is recorded too.
  auto viaGet = get("/collect?v=1&t=pageview");
  ASSERT_TRUE(viaGet);
  EXPECT_EQ(viaGet->body.substr(0, 3), "GIF");

  // Nothing to record: refused, and nothing is written.
  auto emptyGet = get("/collect");
  auto emptyPost = cli.Post("/collect", "", "application/x-www-form-urlencoded");
  ASSERT_TRUE(emptyGet && emptyPost);
  EXPECT_EQ(emptyGet->status, 400);
  EXPECT_EQ(emptyPost->status, 400);

  // The three expected lines depend on this test running before PrintsOneLinePerRequestReceived,
  // which posts one more hit to the same shared file; in declaration order it does.
  std::istringstream lines(readFile(*root_ / "hits.txt"));
  std::vector<std::string> hits;
  for (std::string line; std::getline(lines, line);) hits.push_back(line);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0], first);
  // The line break arrives percent-encoded as %0A, keeping one hit per line.
  EXPECT_EQ(hits[1], "v=1&tid=UA-00000000-1&el=two%0Alines");
  EXPECT_EQ(hits[2], "v=1&t=pageview");
}

TEST_F(VendorServiceTest, GeolocationPutsCountryCityAndAddressWhereTheClientReadsThem) {
  auto res = get("/csv");
  ASSERT_TRUE(res);
  std::vector<std::string> fields;
  std::istringstream in(res->body);
  // The answer is comma-separated; field 1 holds the country, field 5 the city set by --city, and
  // the last field the client's own address.
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  ASSERT_GE(fields.size(), 7u);
  EXPECT_EQ(fields[0], "success");
  EXPECT_EQ(fields[1], "New Zealand");
  EXPECT_EQ(fields[5], "Wellington");
  EXPECT_EQ(fields.back(), "127.0.0.1");
}

TEST_F(VendorServiceTest, UserIdsAreStablePerGuid) {
  auto a1 = get("/QueryUser?guid=6B29FC40-CA47-1067-B31D-00DD010662DA");
  auto b = get("/QueryUser?guid=0E984725-C51C-4BF4-9960-E1C80E27ABA0");
  auto a2 = get("/QueryUser?guid=6B29FC40-CA47-1067-B31D-00DD010662DA");
  // An empty guid gives an empty body.
  auto none = get("/QueryUser?guid=");
  ASSERT_TRUE(a1 && b && a2 && none);
  EXPECT_FALSE(a1->body.empty());
  EXPECT_EQ(a1->body, a2->body);
  EXPECT_NE(a1->body, b->body);
  EXPECT_NE(a1->body, "1001");  // the id a client gives itself before the service knows it
  EXPECT_TRUE(none->body.empty());
}

TEST_F(VendorServiceTest, WebLogRoutesAnswerOnlyCompleteRequests) {
  const struct {
    const char* target;
    bool answered;
  } cases[] = {
      {"/AddUserLog?USER_ID=1001&OP_ID=00010202&SoftWareID=00000301&RegEmail=&UseTime=12"
       "&Location=NZ&City=&OutIP=1.2.3.4&LanguageId=00001033&Result=00000001&ResultData="
       "&SiteID=00000101&CurVersion=&ActivityID=00000000&VersionID=00000000",
       true},
      {"/AddUserLog?USER_ID=1001&OP_ID=00000007", false},
      {"/ReportLog?USER_ID=1001&SoftWareID=00000301&Email=&OutIP=&Content=a+b%26c&UploadID=",
       true},
      {"/ReportLog?USER_ID=1001&Content=x", false},
      {"/QueryTools?LanguageId=00001033&SoftWareID=00000301", true},
      {"/QueryTools?LanguageId=00001033", false},
  };
  for (const auto& c : cases) {
    auto res = get(c.target);
    ASSERT_TRUE(res) << c.target;
    EXPECT_EQ(res->status, c.answered ? 200 : 400) << c.target;
    EXPECT_EQ(!res->body.empty(), c.answered) << c.target;
  }
}

TEST_F(VendorServiceTest, DownloadPageCarriesAWorkingInstallerAddress) {
  auto page = get("/download-page");
  ASSERT_TRUE(page);
  const std::string marker = "data-dl-url='";
  const auto at = page->body.find(marker);
  ASSERT_NE(at, std::string::npos);
  const auto start = at + marker.size();
  // Takes the text between the marker and the next single quote.
  const std::string url = page->body.substr(start, page->body.find('\'', start) - start);
  EXPECT_EQ(url, service_->base + "/downloads/extra/fox_setup.exe");
  auto file = get(url.substr(service_->base.size()));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->body, kFox);
}

TEST_F(VendorServiceTest, PrintsOneLinePerRequestReceived) {
  get("/QueryTools?LanguageId=00001041&SoftWareID=00000777");
  auto cli = service_->client();
  cli.Post("/collect", "v=1&marker=printed", "application/x-www-form-urlencoded");
  bool sawGet = false;
  bool sawPost = false;
  // Earlier requests in the suite have printed lines too, so lines are read and skipped until both
  // expected ones appear; each read waits at most 5 s, and the ASSERT ends the test on a timeout.
  while (!(sawGet && sawPost)) {
    auto line = service_->process->readLine(5s);
    ASSERT_TRUE(line) << "no line for the requests";
    sawGet |= *line == "GET /QueryTools?LanguageId=00001041&SoftWareID=00000777";
    // The POST line has two spaces before "body:".
    sawPost |= *line == "POST /collect  body: v=1&marker=printed";
  }
}

TEST(VendorServiceRate, LimitsTheSpeedOfFileBodies) {
  TempFolder root;
  const std::string bytes = patternBytes(100000);
  writeFile(root / "kestrelio_setup.exe", bytes);
  RunningService service;
  ASSERT_TRUE(service.start({"--files", root.path().string(), "--rate", "200000", "--quiet"}));
  auto cli = service.client();
  const auto started = std::chrono::steady_clock::now();
  auto res = cli.Get("/downloads/extra/kestrelio_setup.exe");
  const auto elapsed = std::chrono::steady_clock::now() - started;
  ASSERT_TRUE(res);
  EXPECT_TRUE(res->body == bytes);
  // 100 000 bytes at 200 000 bytes/s: the last chunk may not leave before 0.4 s.
  EXPECT_GE(elapsed, 380ms);
}

TEST(VendorServicePublicBase, AnswersHandOutTheConfiguredAddress) {
  TempFolder root;
  writeFile(root / "kestrelio_setup.exe", kFox);
  RunningService service;
  const std::string base = "https://downloads.example.test:8443";
  ASSERT_TRUE(service.start({"--files", root.path().string(), "--public-base", base, "--quiet"}));
  auto cli = service.client();
  auto list = cli.Get("/downloads/service/softwarelog.txt");
  // No --installer is given, and the record is expected to name kestrelio_setup.exe; the ids here
  // are not zero-padded.
  auto record = cli.Get("/QueryDownloader?LanguageId=1033&SoftWareID=32&SiteID=101");
  ASSERT_TRUE(list && record);
  EXPECT_EQ(list->body, base);
  auto f = recordFields(record->body);
  // The configured base, port included, is used exactly, with the route path appended.
  EXPECT_EQ(f["Download_url"], base + "/downloads/extra/kestrelio_setup.exe");
  EXPECT_EQ(f["Extra_download_url"], base + "/mirror/kestrelio_setup.exe");
  EXPECT_EQ(f["Cnet_download_url"], base + "/download-page");
}

TEST(VendorServiceBodies, ABodyOverTheCapIsRefusedWith413AndNotRecorded) {
  TempFolder root;
  RunningService service;
  ASSERT_TRUE(service.start({"--files", root.path().string(), "--max-body", "1000", "--hits",
                             (root / "hits.txt").string(), "--quiet"}));
  auto cli = service.client();
  // "v=1&el=" is 7 bytes, so 993 more make the body exactly 1000 bytes, the cap; one byte more is
  // refused.
  const std::string atCap = "v=1&el=" + std::string(1000 - 7, 'a');
  auto accepted = cli.Post("/collect", atCap, "application/x-www-form-urlencoded");
  ASSERT_TRUE(accepted);
  EXPECT_EQ(accepted->status, 200);

  auto overCap = cli.Post("/collect", atCap + "b", "application/x-www-form-urlencoded");
  ASSERT_TRUE(overCap);
  EXPECT_EQ(overCap->status, 413);

  // Without a length up front (chunked), the cap holds while the body arrives.
  const std::string big(64 * 1024, 'c');
  auto chunked = cli.Post(
      "/collect",
      [&](std::size_t offset, httplib::DataSink& sink) {
        // offset is the number of bytes already sent, so four 64 KiB chunks go out, 262 144 bytes
        // in all, before done() ends the body on the fifth call.
        if (offset < 4 * big.size()) {
          sink.write(big.data(), big.size());
        } else {
          sink.done();
        }
        return true;
      },
      "application/x-www-form-urlencoded");
  ASSERT_TRUE(chunked) << httplib::to_string(chunked.error());
  EXPECT_EQ(chunked->status, 413);

  // Only the body at the cap was recorded; neither refused body adds a line.
  EXPECT_EQ(readFile(root / "hits.txt"), atCap + "\n");
}

TEST(VendorServiceCommandLine, RejectsBadOptionsAndMissingFolder) {
  // Each vector is refused for one reason: a port above 65535, a negative rate, an unknown option,
  // a missing value, a missing folder, an installer name leaving the folder, a non-http base, a
  // negative body cap, and zero users.
  const std::vector<std::vector<std::string>> bad{
      {"--port", "70000"}, {"--rate", "-1"}, {"--bogus"}, {"--files"},
      {"--files", "/nonexistent/vendor/files"}, {"--installer", "../x.exe", "--port", "0"},
      {"--public-base", "ftp://example.test"}, {"--max-body", "-5"}, {"--max-users", "0"}};
  for (const auto& args : bad) {
    const RunResult r = run(VENDOR_SERVICE_EXE, args);
    EXPECT_NE(r.exitCode, 0) << args[0];
    // A refused command line must end before the service reports that it is listening.
    EXPECT_EQ(r.output.find("listening on http"), std::string::npos) << args[0];
  }
  const RunResult help = run(VENDOR_SERVICE_EXE, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("usage:"), std::string::npos);
}

}  // namespace
