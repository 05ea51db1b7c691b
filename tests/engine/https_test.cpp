// Downloads over TLS from a local server whose self-signed certificate exists only for the
// test: it is trusted when the engine is handed it as its CA file, and nothing is trusted
// on any other ground (no such file, another certificate, a certificate for another name).
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "CDownloadTaskManager.h"
#include "CDownloadThread.h"
#include "CDownloader.h"
#include "CLibcurlTool.h"
#include "TestSupport.h"


namespace qm::test {
namespace {

constexpr int64_t kMiB = 1048576;

// A fresh key and a self-signed certificate for altNames ("IP:127.0.0.1"); the
// certificate is its own trust anchor.
class SelfSigned {
 public:
  SelfSigned(const std::string& commonName, const std::string& altNames) {
    key_ = EVP_EC_gen("P-256");
    certificate_ = X509_new();
    if (!key_ || !certificate_) return;
    static std::atomic<long> serial{1};
    X509_set_version(certificate_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate_), serial++);
    X509_gmtime_adj(X509_getm_notBefore(certificate_), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate_), 24 * 3600);
    X509_set_pubkey(certificate_, key_);
    X509_NAME* name = X509_get_subject_name(certificate_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(certificate_, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate_, certificate_, nullptr, nullptr, 0);
    const std::pair<int, std::string> extensions[] = {
        {NID_basic_constraints, "critical,CA:TRUE"},
        {NID_key_usage, "critical,digitalSignature,keyCertSign"},
        {NID_subject_key_identifier, "hash"},
        {NID_subject_alt_name, altNames},
    };
    bool complete = true;
    for (const auto& [nid, value] : extensions) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
      complete = complete && extension && X509_add_ext(certificate_, extension, -1) == 1;
      X509_EXTENSION_free(extension);
    }
    valid_ = complete && X509_sign(certificate_, key_, EVP_sha256()) > 0;
  }
  ~SelfSigned() {
    X509_free(certificate_);
    EVP_PKEY_free(key_);
  }
  SelfSigned(const SelfSigned&) = delete;
  SelfSigned& operator=(const SelfSigned&) = delete;

  bool valid() const { return valid_; }
  X509* certificate() const { return certificate_; }
  EVP_PKEY* key() const { return key_; }

  // The certificate as a PEM file, the form a CA file takes.
  bool writePem(const std::string& path) const {
    BIO* file = BIO_new_file(path.c_str(), "w");
    if (!file) return false;
    bool written = PEM_write_bio_X509(file, certificate_) == 1;
    return BIO_free(file) == 1 && written;
  }

 private:
  EVP_PKEY* key_ = nullptr;
  X509* certificate_ = nullptr;
  bool valid_ = false;
};

// Serves one file over TLS on 127.0.0.1 (ranges and HEAD as a web server answers them)
// and records the GET requests that got through the handshake.
class HttpsServer {
 public:
  HttpsServer(const SelfSigned& identity, std::string body)
      : server_(identity.certificate(), identity.key()), body_(std::move(body)) {
    server_.Get("/f", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard<std::mutex> guard(lock_);
      ports_.insert(request.remote_port);
      ++requests_;
      if (request.method == "GET") ranges_.push_back(request.get_header_value("Range"));
      response.set_content(body_, "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HttpsServer() {
    server_.stop();
    thread_.join();
  }

  bool valid() const { return server_.is_valid() && port_ > 0; }
  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  // The Range header of every GET, in arrival order.
  std::vector<std::string> ranges() const {
    std::lock_guard<std::mutex> guard(lock_);
    return ranges_;
  }
  // Requests of any kind, and the connections (client ports) they came over.
  size_t requests() const {
    std::lock_guard<std::mutex> guard(lock_);
    return requests_;
  }
  size_t connections() const {
    std::lock_guard<std::mutex> guard(lock_);
    return ports_.size();
  }

 private:
  httplib::SSLServer server_;
  std::string body_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex lock_;
  std::vector<std::string> ranges_;
  std::set<int> ports_;
  size_t requests_ = 0;
};

class HttpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(identity_.valid());
    ASSERT_TRUE(identity_.writePem(trusted()));
  }
  std::string trusted() const { return scratch_ / "local-ca.pem"; }
  std::string local() const { return scratch_ / "file.bin"; }

  DownloadSettings timingsWith(const std::string& caFile) const {
    DownloadSettings timings = fastTimings();
    timings.caFile = caFile;
    return timings;
  }

  LogCapture log_;
  TempFolder scratch_;
  SelfSigned identity_{"Local test server", "IP:127.0.0.1"};
};

TEST_F(HttpsTest, RangedRequestNeedsTheTrustedCertificate) {
  std::string content = patternBytes(3 * kMiB);
  SelfSigned otherAuthority("Another test server", "IP:127.0.0.1");
  ASSERT_TRUE(otherAuthority.valid());
  std::string other = scratch_ / "other-ca.pem";
  ASSERT_TRUE(otherAuthority.writePem(other));
  SelfSigned wrongName("Local test server", "DNS:elsewhere.test");
  ASSERT_TRUE(wrongName.valid());

  struct Case {
    const char* what;
    const SelfSigned* serverIdentity;
    std::string caFile;  // "trusted" stands for the certificate the server presents
    int expected;
  };
  const Case table[] = {
      {"its own certificate as CA file", &identity_, "trusted", CURLE_OK},
      {"no CA file: the system's store", &identity_, "", CURLE_PEER_FAILED_VERIFICATION},
      {"another certificate as CA file", &identity_, other, CURLE_PEER_FAILED_VERIFICATION},
      {"CA file that does not exist", &identity_, scratch_ / "absent.pem", CURLE_SSL_CACERT_BADFILE},
      {"trusted certificate for another name", &wrongName, "trusted", CURLE_PEER_FAILED_VERIFICATION},
  };
  for (const Case& row : table) {
    SCOPED_TRACE(row.what);
    ASSERT_TRUE(row.serverIdentity->writePem(trusted()));
    HttpsServer server(*row.serverIdentity, content);
    ASSERT_TRUE(server.valid());
    DownloadTask task;
    task.TaskId = 2;
    task.StartPos = kMiB;
    task.DownloadedPos = kMiB;
    task.EndPos = 2 * kMiB - 1;
    std::string caFile = row.caFile == "trusted" ? trusted() : row.caFile;

    std::filesystem::remove(local());
    int code = fetchRange(server.url("/f"), task, local(), timingsWith(caFile),
                          RemoteFile{static_cast<int64_t>(content.size()), "", ""});

    EXPECT_EQ(code, row.expected);
    std::string written = readFile(local());
    if (row.expected == CURLE_OK) {
      EXPECT_EQ(task.DownloadedPos, task.EndPos);
      ASSERT_EQ(written.size(), static_cast<size_t>(2 * kMiB));
      EXPECT_EQ(written.substr(kMiB), content.substr(kMiB, kMiB));
      EXPECT_EQ(server.ranges(), std::vector<std::string>{"bytes=1048576-2097151"});
    } else {
      // The handshake failed: no request reached the server and nothing was written.
      EXPECT_EQ(task.DownloadedPos, kMiB);
      EXPECT_TRUE(written.empty());
      EXPECT_TRUE(server.ranges().empty());
      EXPECT_GE(log_.count(" Curl Else Error: " + std::to_string(row.expected)), 1u);
    }
  }
}

// The CA file reaches every request a download makes: the size probe and each range.
TEST_F(HttpsTest, DownloaderFetchesTheWholeFileWithTheCaFile) {
  std::string content = patternBytes(2 * kMiB + 4321);
  HttpsServer server(identity_, content);
  ASSERT_TRUE(server.valid());
  CDownloader download(server.url("/f"), local(), local() + ".xml", 4, timingsWith(trusted()));
  ASSERT_EQ(download.downloadInit(false), errorcode::Success);
  EXPECT_EQ(download.contentLength(), static_cast<int64_t>(content.size()));
  download.start();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (download.state() != CDownloader::DownloadStop && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(download.state(), CDownloader::DownloadStop);
  download.waitForControlThread();

  EXPECT_EQ(readFile(local()), content);
  std::vector<std::string> ranges = server.ranges();
  std::sort(ranges.begin(), ranges.end());
  EXPECT_EQ(ranges, (std::vector<std::string>{"bytes=0-1048575", "bytes=1048576-2101473"}));
  EXPECT_EQ(log_.count("Mission Failed"), 0u);
}

// Without the CA file the download cannot even learn the size: a clear failure before any
// byte, and the local file stays empty.
TEST_F(HttpsTest, DownloaderWithoutTheCaFileFailsBeforeAnyByte) {
  std::string content = patternBytes(2 * kMiB);
  HttpsServer server(identity_, content);
  ASSERT_TRUE(server.valid());
  CDownloader download(server.url("/f"), local(), local() + ".xml", 4, fastTimings());

  EXPECT_EQ(download.downloadInit(false), errorcode::GetContentLengthFail);
  download.stop();
  download.waitForControlThread();

  EXPECT_TRUE(readFile(local()).empty());
  EXPECT_TRUE(server.ranges().empty());
  EXPECT_GE(log_.count(" Curl Else Error: " + std::to_string(CURLE_PEER_FAILED_VERIFICATION)), 1u);
  EXPECT_EQ(log_.count(" [Error]: error to loadDownloadTask"), 1u);
}

// The ranges of a download share connections and TLS sessions: a handful of handshakes
// for many requests, instead of one per request (which the setting can still ask for).
TEST_F(HttpsTest, RangesReuseConnectionsUnlessSharingIsOff) {
  std::string content = patternBytes(12 * kMiB + 5);
  for (bool share : {true, false}) {
    SCOPED_TRACE(share ? "shared" : "not shared");
    HttpsServer server(identity_, content);
    ASSERT_TRUE(server.valid());
    std::filesystem::remove(local());
    std::filesystem::remove(local() + ".xml");
    DownloadSettings settings = timingsWith(trusted());
    settings.shareConnections = share;
    // A request per task, so the count of requests is fixed.
    settings.maxRunTasks = 1;
    CDownloader download(server.url("/f"), local(), local() + ".xml", 2, settings);
    ASSERT_EQ(download.downloadInit(false), errorcode::Success);
    download.start();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (download.state() != CDownloader::DownloadStop && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(download.state(), CDownloader::DownloadStop);
    download.waitForControlThread();

    EXPECT_EQ(readFile(local()), content);
    EXPECT_EQ(server.requests(), 13u);  // the probe and twelve ranges
    if (share) {
      // The test server closes a connection after five requests, so at least three.
      EXPECT_LE(server.connections(), 6u);
    } else {
      EXPECT_EQ(server.connections(), 13u);
    }
  }
}

}  // namespace
}  // namespace qm::test
