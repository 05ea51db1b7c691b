// Folders and file names of the Setup: where the user's temporary files and programs
// go, and how the product's work folder and downloaded installer are named.
#pragma once

#include <string>

namespace qm::platform {

// The user's temporary folder in canonical ("long") form, ending with '/':
// $TMPDIR when it names a folder, else /tmp.
std::string tempFolder();

// Where programs are installed: /opt for root, else $HOME/.local/opt. No trailing '/'.
std::string programFilesFolder();

// The work folder's name: the part of the download address after its last '/' up to the
// first '.' after it; the product name when that part is empty.
std::string workFolderName(const std::string& downloadUrl, const std::string& softwareName);

// The work folder: tempFolder() + workFolderName + '/' when that is (or can be made) a
// folder only the effective user can write, else a fresh private folder beside it for the
// rest of the process (see PrivateFolder.h). Empty when no such folder can be made.
std::string prepareWorkFolder(const std::string& downloadUrl, const std::string& softwareName);

// The downloaded installer's file name: the address's last segment cut before its last
// '.', then the version, then ".exe".
std::string installerFileName(const std::string& downloadUrl, const std::string& softwareVersion);

// Whether a text can stand as one entry of a folder: not empty, not "." or "..", no '/',
// '\\' or NUL, no leading '.', at most 255 bytes.
bool isSafeFileName(const std::string& name);

// Companions of the downloaded installer, beside it in the work folder.
inline constexpr const char* kTaskInfoSuffix = ".xml";
inline constexpr const char* kDigestMarkerSuffix = ".db";
inline constexpr const char* kDiagnosticLogSuffix = ".log";
inline constexpr const char* kSpeedTestFileName = "temp";

// Full path of the running executable (empty if unknown).
std::string executablePath();

}  // namespace qm::platform
