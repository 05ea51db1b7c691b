/*
 * Turns a ProductRecord into its XML answer with tinyxml2: a declaration, a DownloaderInfo root
 * and one child element per field in a fixed order, each holding the field's value as text.
 */
#include "ProductRecord.h"

#include <tinyxml2.h>

namespace vendor {

std::string productRecordXml(const ProductRecord& r) {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration());
  tinyxml2::XMLElement* root = doc.NewElement("DownloaderInfo");
  doc.InsertEndChild(root);
  auto add = [&](const char* key, const std::string& value) {
    tinyxml2::XMLElement* element = doc.NewElement(key);
    // The printer escapes markup characters in the text, so an address containing '&' keeps the
    // document well-formed.
    element->SetText(value.c_str());
    root->InsertEndChild(element);
  };
  add("Downloader_id", std::to_string(r.downloaderId));
  add("Software_id", std::to_string(r.softwareId));
  add("Site_id", std::to_string(r.siteId));
  add("Software_name", r.softwareName);
  add("Software_version", r.softwareVersion);
  add("Process_name", r.processName);
  add("Install_url", r.installUrl);
  add("Download_url", r.downloadUrl);
  add("Banner_url", r.bannerUrl);
  add("Licensefile_url", r.licensefileUrl);
  add("Md5", r.md5);
  // An empty string field still produces its element, with no text.
  add("Filesize", std::to_string(r.fileSize));
  add("Extra_download_url", r.extraDownloadUrl);
  add("Cnet_download_url", r.cnetDownloadUrl);
  add("Md5_extra", r.md5Extra);
  tinyxml2::XMLPrinter printer;
  doc.Print(&printer);
  // CStrSize counts the terminating NUL, hence the minus one.
  return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

}  // namespace vendor
