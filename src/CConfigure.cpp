/*
 * Fills the product record and derives names from it. There are two ways to fill it: loadFromFile
 * reads the configure labels, or GetDownloaderInfo stores the service's answer and loadFromXml
 * then parses it. Both loads end by appending the non-empty download URLs to downloadUrls. A
 * 32-bit downloader id that has a 64-bit counterpart in kWow64Remaps is swapped for that
 * counterpart when the environment reports WOW64; loadFromFile then also rebuilds both URLs from
 * the built-in hosts. loadFromXml vets the name-bearing values of the answer before it writes any
 * field, so a rejected answer leaves the record exactly as it was.
 */
#include "CConfigure.h"

#include <tinyxml2.h>

#include <type_traits>

#include "IntegerText.h"
#include "logging/DiagnosticLog.h"
#include "platform/Paths.h"
#include "reporting/IWebLog.h"

namespace qm {

namespace {

// Ids that have a 64-bit counterpart, and the built-in installer file of each counterpart.
struct Wow64Remap {
  // The 32-bit downloader id that gets remapped.
  int32_t id32;
  // The id that replaces id32 on WOW64, and the key searched for by remapFor64BitId.
  int32_t id64;
  // The installer file name appended to both rebuilt URLs.
  const char* fileName;
  // Selects which host of BuiltInInstallerHosts builds the extra download URL for this entry.
  std::string BuiltInInstallerHosts::*extraHost;
};

// Three entries. adjustDownloaderId searches them by id32, and remapFor64BitId by id64.
const Wow64Remap kWow64Remaps[] = {
    {67, 81, "Salvendra_qx_x64.exe", &BuiltInInstallerHosts::main},
    {68, 83, "Salvendra_slv_x64.exe", &BuiltInInstallerHosts::otherProduct},
    {69, 82, "Salvendra_net_x64.exe", &BuiltInInstallerHosts::second},
};

// Finds the entry whose id64 matches, or nullptr when no entry does.
const Wow64Remap* remapFor64BitId(int32_t id64) {
  for (const auto& remap : kWow64Remaps)
    if (remap.id64 == id64) return &remap;
  return nullptr;
}

// The longest single name accepted. The installer's name plus the task-info suffix must fit within
// it.
constexpr size_t kFileNameMax = 255;

// The answer's values that end up as names in the temporary folder.
struct AnswerNames {
  // The answer's Software_name, or the record's current value when the answer has none.
  std::string softwareName;
  // The answer's Software_version, or the record's current value.
  std::string softwareVersion;
  // The answer's Download_url, or the record's current value.
  std::string downloadUrl;
};

// Why names from the service's answer cannot be used as the work folder's and the
// installer's names; empty when they can. A value the answer leaves empty names nothing
// by itself; the names made from the values must still be single safe names.
std::string unsafeAnswerName(const AnswerNames& names) {
  auto lastSegment = [](const std::string& url) { return url.substr(url.rfind('/') + 1); };
  const struct {
    const char* field;
    std::string value;
  } values[] = {{"Software_name", names.softwareName},
                {"Software_version", names.softwareVersion},
                {"the file name of Download_url", lastSegment(names.downloadUrl)}};
  // Empty values are skipped here, so an answer may leave any of them out. They are judged again
  // below as parts of the combined names.
  for (const auto& [field, value] : values) {
    if (!value.empty() && !platform::isSafeFileName(value))
      return std::string(field) + " is not a single safe file name";
  }
  // The folder name is made from both the URL and the software name. It must be safe even when
  // either part is empty.
  if (!platform::isSafeFileName(platform::workFolderName(names.downloadUrl, names.softwareName)))
    return "it names no work folder";
  // Its parts are checked above; together they must still fit in a name, companions too.
  const std::string installer = platform::installerFileName(names.downloadUrl, names.softwareVersion);
  // If the suffix has s characters, the installer's name may have at most 255 - s.
  if (installer.size() + std::string(platform::kTaskInfoSuffix).size() > kFileNameMax)
    return "the installer's file name is too long";
  return {};
}

}  // namespace

// A web-log object exists only when the environment supplies makeWebLog. Without one, every query
// returns -1 and the answer stays empty.
CConfigure::CConfigure(int32_t downloaderId, int32_t languageId, int32_t siteId,
                       ConfigureEnvironment environment)
    : downloaderId(downloaderId), siteId(siteId), languageId(languageId),
      environment_(std::move(environment)) {
  if (environment_.makeWebLog) webLog = environment_.makeWebLog();
}

CConfigure::~CConfigure() = default;

// Resets the load state, the size and most text fields. The three ids are kept. Always returns 1.
int CConfigure::clearContent() {
  loadState = NotLoaded;
  loadSource = None;
  fileSize = 0;
  softwareId = 0;
  softwareName.clear();
  softwareVersion.clear();
  downloadUrl.clear();
  md5.clear();
  processName.clear();
  installUrl.clear();
  bannerUrl.clear();
  licensefileUrl.clear();
  downloadUrls.clear();
  return 1;
}

// With no WOW64 probe in the environment, the machine counts as not WOW64, so no id is remapped.
bool CConfigure::isWow64() const {
  return environment_.isWow64 ? environment_.isWow64() : false;
}

// On WOW64, 67 becomes 81. Without WOW64 it stays 67. An id missing from the id32 column, such as
// 81 itself, comes back unchanged.
int32_t CConfigure::adjustDownloaderId(int32_t id) const {
  for (const auto& remap : kWow64Remaps)
    if (remap.id32 == id) return isWow64() ? remap.id64 : id;
  return id;
}

// Starts from clearContent, so labels this method does not read cannot carry over values from an
// earlier load.
int CConfigure::loadFromFile(const ILabelSource& layout) {
  clearContent();
  downloaderId = parseInt32(layout.labelText("Downloader_id"));
  int32_t adjusted = adjustDownloaderId(downloaderId);
  const Wow64Remap* builtIn = nullptr;
  // The id changes only for a table id32 on WOW64, so builtIn is never null here.
  if (adjusted != downloaderId) {
    downloaderId = adjusted;
    builtIn = remapFor64BitId(adjusted);
  }
  softwareId = parseInt32(layout.labelText("Software_id"));
  siteId = parseInt32(layout.labelText("Site_id"));
  languageId = parseInt32(layout.labelText("Language_id"));
  softwareName = layout.labelText("Software_name");
  softwareVersion = layout.labelText("Software_version");
  processName = layout.labelText("Process_name");
  installUrl = layout.labelText("Install_url");
  downloadUrl = layout.labelText("Download_url");
  extraDownloadUrl = layout.labelText("Extra_download_url");
  // For example, Downloader_id 68 on WOW64 becomes 83. Both label URLs are then replaced: the
  // first by the mirror host plus "/" plus that entry's file name, and the extra one by the
  // otherProduct host plus "/downloads/extra/" plus the same name.
  if (builtIn) {
    const auto& hosts = environment_.hosts;
    downloadUrl = hosts.mirror + "/" + builtIn->fileName;
    extraDownloadUrl = hosts.*(builtIn->extraHost) + "/downloads/extra/" + builtIn->fileName;
  }
  bannerUrl = layout.labelText("Banner_url");
  licensefileUrl = layout.labelText("Licensefile_url");
  md5 = layout.labelText("Md5");
  fileSize = parseInt64(layout.labelText("Filesize"));
  md5Extra = layout.labelText("Md5_extra");
  cnetDownloadUrl = layout.labelText("Cnet_download_url");
  loadState = Loaded;
  loadSource = File;
  fillDownloadUrls();
  return 1;
}

// Appends at most two URLs, in order, and skips empty ones. Nothing is cleared first.
void CConfigure::fillDownloadUrls() {
  if (!downloadUrl.empty()) downloadUrls.push_back(downloadUrl);
  if (!extraDownloadUrl.empty()) downloadUrls.push_back(extraDownloadUrl);
}

// Reads the stored answer. An empty answer, a parse error, no root element or a rejected name
// returns 0 with NotLoaded, and no record field is touched.
int CConfigure::loadFromXml() {
  if (downloaderInfo.empty()) {
    loadState = NotLoaded;
    return 0;
  }
  // With whitespace preserved, the text values are used as written, including any spaces around
  // them.
  tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
  document.Parse(downloaderInfo.data(), downloaderInfo.size());
  const tinyxml2::XMLElement* root = document.Error() ? nullptr : document.RootElement();
  if (!root) {
    loadState = NotLoaded;
    return 0;
  }
  // An element with no text gives "" rather than a null pointer.
  auto textOf = [](const tinyxml2::XMLElement* e) {
    const char* text = e->GetText();
    return std::string(text ? text : "");
  };
  // The names are judged before anything is taken: an unusable answer changes nothing,
  // not even the ids the next query is sent with. Values the answer lacks stay as they are.
  AnswerNames names{softwareName, softwareVersion, downloadUrl};
  // The first pass only gathers the three names. When an element appears twice, the later one
  // wins, exactly as it will in the second pass.
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    std::string key = e->Name();
    if (key == "Software_name") names.softwareName = textOf(e);
    else if (key == "Software_version") names.softwareVersion = textOf(e);
    else if (key == "Download_url") names.downloadUrl = textOf(e);
  }
  if (std::string why = unsafeAnswerName(names); !why.empty()) {
    QLOG << " Configure Answer Unusable: " << why;
    loadState = NotLoaded;
    return 0;
  }
  // Integer elements whose text is not a number leave their field as it was.
  auto readInteger = [&](const tinyxml2::XMLElement* e, auto* field) {
    std::string text = textOf(e);
    if (startsWithNumber(text)) *field = parseInteger<std::remove_pointer_t<decltype(field)>>(text);
  };
  // Elements not named here are ignored. Language_id is not read from the answer, so the language
  // stays as the constructor set it.
  for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
    std::string key = e->Name();
    if (key == "Downloader_id") readInteger(e, &downloaderId);
    else if (key == "Software_id") readInteger(e, &softwareId);
    else if (key == "Site_id") readInteger(e, &siteId);
    else if (key == "Software_name") softwareName = textOf(e);
    else if (key == "Software_version") softwareVersion = textOf(e);
    else if (key == "Process_name") processName = textOf(e);
    else if (key == "Install_url") installUrl = textOf(e);
    else if (key == "Download_url") downloadUrl = textOf(e);
    else if (key == "Banner_url") bannerUrl = textOf(e);
    else if (key == "Licensefile_url") licensefileUrl = textOf(e);
    else if (key == "Md5") md5 = textOf(e);
    else if (key == "Filesize") readInteger(e, &fileSize);
    else if (key == "Extra_download_url") extraDownloadUrl = textOf(e);
    else if (key == "Cnet_download_url") cnetDownloadUrl = textOf(e);
    else if (key == "Md5_extra") md5Extra = textOf(e);
  }
  // Only reached after the whole answer has been applied.
  loadState = Loaded;
  loadSource = Xml;
  fillDownloadUrls();
  return 1;
}

// Logs the source and every field. Always returns 1.
int CConfigure::printContent() const {
  switch (loadSource) {
    case File: QLOG << " Configure Load From File! "; break;
    case Xml: QLOG << " Configure Load From XML! "; break;
    default: QLOG << " Configure Load From Nothing! "; break;
  }
  QLOG << " [File ContentLength]: " << fileSize;
  QLOG << " [Downloader Id]: " << downloaderId;
  QLOG << " [SoftWare Id]: " << softwareId;
  QLOG << " [Site Id]: " << siteId;
  QLOG << " [Language Id]: " << languageId;
  QLOG << " [Software Name]: " << softwareName;
  QLOG << " [Software Version]: " << softwareVersion;
  QLOG << " [Remote Path]: " << downloadUrl;
  QLOG << " [MD5 String]: " << md5;
  QLOG << " [Process Name]: " << processName;
  QLOG << " [Install Url]: " << installUrl;
  QLOG << " [Banner Url]: " << bannerUrl;
  QLOG << " [Licensefile Url]: " << licensefileUrl;
  QLOG << " [Extra Download Url]: " << extraDownloadUrl;
  QLOG << " [Cnet Download Url]: " << cnetDownloadUrl;
  QLOG << " [MD5 Extra String]: " << md5Extra;
  return 1;
}

// Empty until a load has succeeded, even when downloadUrl and softwareVersion are already set.
std::string CConfigure::installerFileName() const {
  return isLoaded() ? platform::installerFileName(downloadUrl, softwareVersion) : std::string();
}

// The record's own downloaderId is remapped in place before the query, so loadFromXml and later
// queries see the 64-bit id. The answer is stored even when empty, and loadFromXml then returns 0
// for it.
int CConfigure::GetDownloaderInfo() {
  // The answer stays empty when the query failed; the trace records the result.
  std::string answer;
  logging::traceDownloaderInfoQuery(environment_.traceFolder, [&] {
    // The service is asked with the id this machine uses (the 64-bit one where it applies).
    downloaderId = adjustDownloaderId(downloaderId);
    return queryDownloaderService(&answer);
  });
  downloaderInfo = answer;
  return 1;
}

// Returns -1 without a web-log object or on a non-zero result. A zero result with a null reply
// still returns 0, and the answer stays unchanged.
int CConfigure::queryDownloaderService(std::string* answer) {
  if (!webLog) return -1;
  const char* reply = nullptr;
  int result = webLog->QueryDownloader(&reply, downloaderId, languageId, siteId);
  if (result == 0 && reply) *answer = reply;
  return result == 0 ? 0 : -1;
}

}  // namespace qm
