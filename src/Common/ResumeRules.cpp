#include "Common/ResumeRules.h"

#include <filesystem>
#include <fstream>

#include "Common/InstallerFiles.h"
#include "platform/AsciiCase.h"
#include "platform/FileRemoval.h"

namespace qm {

namespace {

// The marker's first line is read into a buffer of this many characters.
constexpr size_t kMarkerLineLimit = 259;
constexpr const char* kMarkerSeparator = "###";

bool exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

void applyResumeRules(const InstallerFiles& files, const std::string& softwareVersion,
                      const std::string& md5, const std::string& md5Extra) {
  std::ifstream marker(files.digestMarker, std::ios::binary);
  bool keep = false;
  if (marker.is_open()) {
    std::string line;
    std::getline(marker, line);
    marker.close();
    if (line.size() > kMarkerLineLimit) line.resize(kMarkerLineLimit);
    std::string version;
    std::string digest;
    if (size_t separator = line.find(kMarkerSeparator); separator != std::string::npos) {
      version = line.substr(0, separator);
      digest = platform::asciiLowered(line.substr(separator + 3));
    }
    // An empty recorded digest proves nothing about the file, even when an expected
    // digest is empty too.
    keep = version == softwareVersion && !digest.empty() && (digest == md5 || digest == md5Extra);
    platform::removeFileIfPresent(files.digestMarker);
  }
  if (!keep) {
    platform::removeFileIfPresent(files.installer);
    platform::removeFileIfPresent(files.taskInfo);
  }
  if (!exists(files.installer) && exists(files.taskInfo)) platform::removeFileIfPresent(files.taskInfo);
}

}  // namespace qm
