/*
 * Reads the three ids from the layout labels, builds the record, asks the service up to three
 * times and falls back to the labels.
 */
#include "ProductRecordLoad.h"

#include "IntegerText.h"

namespace qm {

namespace {

constexpr int kServiceAttempts = 3;

}  // namespace

ProductRecordLoad loadProductRecord(const ILabelSource& layout, ConfigureEnvironment environment) {
  ProductRecordLoad load;
  // An absent label reads as empty text and so parses as 0.
  load.layoutDownloaderId = parseInt32(layout.labelText("Downloader_id"));
  load.layoutSiteId = parseInt32(layout.labelText("Site_id"));
  load.layoutLanguageId = parseInt32(layout.labelText("Language_id"));
  // The constructor takes the language id before the site id, not in the order they were read.
  load.record = std::make_unique<CConfigure>(load.layoutDownloaderId, load.layoutLanguageId,
                                             load.layoutSiteId, std::move(environment));
  CConfigure& record = *load.record;
  for (int attempt = 0; attempt < kServiceAttempts && !record.isLoaded(); ++attempt) {
    record.GetDownloaderInfo();
    record.loadFromXml();
  }
  if (!record.isLoaded()) record.loadFromFile(layout);
  return load;
}

std::string requestLine(int32_t downloaderId, int32_t siteId, int32_t languageId) {
  return " Request For Product Config -- [Downloader Id]: " + std::to_string(downloaderId) +
         " [Site Id]: " + std::to_string(siteId) + " [Language Id]: " + std::to_string(languageId);
}

}  // namespace qm
