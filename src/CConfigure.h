// The product record: everything the Setup knows about the one product it installs.
// Filled once while the main window initialises (from the maker's downloader-information
// service, else from the configure layout of the skin package), then only read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ConfigureEnvironment.h"
#include "ILabelSource.h"

namespace qm {

class IWebLog;

enum ConfigState : int32_t { NotLoaded = 1, Loaded = 2 };
enum ConfigSource : int32_t { None = 0, Xml = 1, File = 2 };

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

}  // namespace qm
