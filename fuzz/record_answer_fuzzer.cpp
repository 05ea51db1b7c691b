// Feeds answers of the downloader-information service to the product record, as the
// Setup reads them before any window shows, then derives from a loaded record what the
// Setup derives from it: the download addresses, the work folder and the installer's
// file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CConfigure.h"
#include "platform/Paths.h"

namespace {

qm::ConfigureEnvironment offline() {
  qm::ConfigureEnvironment environment;
  environment.isWow64 = [] { return false; };
  return environment;  // no web-log object: nothing is asked of the network
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::CConfigure record(32, 1033, 101, offline());
  record.downloaderInfo.assign(reinterpret_cast<const char*>(data), size);
  const int loaded = record.loadFromXml();
  if (loaded != (record.isLoaded() ? 1 : 0)) std::abort();
  if (!record.isLoaded()) return 0;

  // Every address the record offers is one of its two download addresses, never empty.
  if (record.downloadUrls.size() > 2) std::abort();
  for (const std::string& url : record.downloadUrls)
    if (url.empty() || (url != record.downloadUrl && url != record.extraDownloadUrl)) std::abort();

  (void)qm::platform::workFolderName(record.downloadUrl, record.softwareName);
  (void)record.installerFileName();
  (void)record.adjustDownloaderId(record.downloaderId);
  return 0;
}
