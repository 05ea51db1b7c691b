// The product record that "/QueryDownloader" answers: an XML document whose child
// elements carry the record's keys (Downloader_id, Software_name, Download_url, Md5, ...).
#pragma once

#include <cstdint>
#include <string>

namespace vendor {

struct ProductRecord {
  std::int32_t downloaderId = 32;
  std::int32_t softwareId = 301;
  std::int32_t siteId = 101;
  std::string softwareName = "Quillmarsh Kestrelio";
  std::string softwareVersion = "5.0.0.0";
  std::string processName = "RedUdireRirev.exe";
  std::string installUrl;
  std::string downloadUrl;
  std::string bannerUrl;
  std::string licensefileUrl;
  std::string md5;
  std::int64_t fileSize = 0;
  std::string extraDownloadUrl;
  std::string cnetDownloadUrl;
  std::string md5Extra;
};

// The record as the XML answer (UTF-8, markup characters escaped).
std::string productRecordXml(const ProductRecord& record);

}  // namespace vendor
