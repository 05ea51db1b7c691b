// The product record: everything the Setup knows about the one product it installs.
// Filled once while the main window initialises (from the maker's downloader-information
// service, else from the configure layout of the skin package), then only read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class IWebLog;

enum ConfigState : int32_t { NotLoaded = 1, Loaded = 2 };
enum ConfigSource : int32_t { None = 0, Xml = 1, File = 2 };

// Hosts of the built-in addresses that replace the layout's on a 64-bit machine.
struct BuiltInInstallerHosts {
  std::string mirror;      // plain HTTP, the "dl." mirror
  std::string main;        // HTTPS download host of the maker's main domain
  std::string second;      // ... of the maker's second domain
  std::string otherProduct;  // ... of the other product's own domain
  static BuiltInInstallerHosts fromSettings();
};

// What the record needs from its surroundings; the defaults are the real machine and the
// build's settings, tests hand in their own.
struct ConfigureEnvironment {
  std::function<bool()> isWow64;
  BuiltInInstallerHosts hosts = BuiltInInstallerHosts::fromSettings();
  // Makes the record's own web-log object (the downloader-information query goes through
  // it). Null: the record has no service to ask.
  std::function<std::unique_ptr<IWebLog>()> makeWebLog;
  // Folder of the downloader-information trace (the user's temporary folder).
  std::string traceFolder;
  static ConfigureEnvironment defaults();
};

// Where the record reads the configure labels by name: in the Setup, the main window's
// layout. An absent label reads as an empty text.
class ILabelSource {
 public:
  virtual ~ILabelSource() = default;
  virtual std::string labelText(const std::string& name) const = 0;
};

class CConfigure {
 public:
  CConfigure(int32_t downloaderId, int32_t languageId, int32_t siteId,
             ConfigureEnvironment environment = ConfigureEnvironment::defaults());
  ~CConfigure();
  CConfigure(const CConfigure&) = delete;
  CConfigure& operator=(const CConfigure&) = delete;

  int clearContent();
  // Fills the record from the configure labels of the main window's layout; always ends
  // Loaded from File.
  int loadFromFile(const ILabelSource& layout);
  // One downloader-information query into downloaderInfo (traced). Returns 1.
  int GetDownloaderInfo();
  // Loads the record from the last answer. 1 when Loaded from Xml, else 0.
  int loadFromXml();
  int32_t adjustDownloaderId(int32_t downloaderId) const;
  bool isWow64() const;
  int printContent() const;

  bool isLoaded() const { return loadState == Loaded; }
  // The downloaded installer's file name; empty while the record is not loaded.
  std::string installerFileName() const;

  ConfigState loadState = NotLoaded;
  ConfigSource loadSource = None;
  int64_t fileSize = 0;
  int32_t downloaderId;
  int32_t softwareId = 0;
  int32_t siteId;
  int32_t languageId;
  std::string softwareName;
  std::string softwareVersion;
  std::string downloadUrl;
  std::string md5;
  std::string processName;
  std::string installUrl;
  std::string bannerUrl;
  std::string licensefileUrl;
  std::string extraDownloadUrl;
  std::vector<std::string> downloadUrls;
  std::string md5Extra;
  std::string cnetDownloadUrl;

  // The downloader-information query: the record's own web-log object and its last answer
  // (empty when the query failed).
  std::unique_ptr<IWebLog> webLog;
  std::string downloaderInfo;

 private:
  void fillDownloadUrls();
  // One QueryDownloader on the record's web-log object: 0 with the answer, else -1.
  int queryDownloaderService(std::string* answer);

  ConfigureEnvironment environment_;
};

// Integer parsing of label and answer texts: leading blanks and a sign, digits up to the
// first other character, 0 without digits; values beyond the type's range saturate.
int32_t parseInt32(const std::string& text);
int64_t parseInt64(const std::string& text);

// The outcome of the main window's loading sequence: the record, and the ids as the
// layout gave them (the request line logs these, before any 64-bit adjustment).
struct ProductRecordLoad {
  std::unique_ptr<CConfigure> record;
  int32_t layoutDownloaderId = 0;
  int32_t layoutSiteId = 0;
  int32_t layoutLanguageId = 0;
};

// The whole loading sequence: ids from the layout, up to three service attempts, the
// layout as the fallback.
ProductRecordLoad loadProductRecord(const ILabelSource& layout,
                                    ConfigureEnvironment environment = ConfigureEnvironment::defaults());

// " Request For Product Config -- [Downloader Id]: .. [Site Id]: .. [Language Id]: .."
std::string requestLine(int32_t downloaderId, int32_t siteId, int32_t languageId);

}  // namespace qm
