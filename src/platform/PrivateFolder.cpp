#include "PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <vector>

namespace qm::platform {

namespace {

constexpr mode_t kPrivateMode = 0700;

// Opens the folder itself, never a link in its place, so the checks and the mode change
// below apply to what was examined.
int openFolder(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool isPrivate(int folder) {
  struct stat info{};
  if (fstat(folder, &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A folder of ours that nobody else can write is kept; it is also closed to readers, as
// a new one would be (an earlier version of the Setup made it readable by everyone).
bool takeIfPrivate(const std::string& path) {
  int folder = openFolder(path);
  if (folder < 0) return false;
  bool taken = isPrivate(folder);
  if (taken) fchmod(folder, kPrivateMode);
  close(folder);
  return taken;
}

// Fresh folders that stand in for names someone else holds, by the wanted path.
std::mutex replacementsLock;
std::map<std::string, std::string>& replacements() {
  static auto* byWanted = new std::map<std::string, std::string>;  // outlives every thread
  return *byWanted;
}

}  // namespace

bool isPrivateFolder(const std::string& path) {
  int folder = openFolder(path);
  if (folder < 0) return false;
  bool result = isPrivate(folder);
  close(folder);
  return result;
}

std::string privateFolder(const std::string& parent, const std::string& name) {
  const std::string wanted = parent + name;
  if (mkdir(wanted.c_str(), kPrivateMode) == 0 || errno == EEXIST) {
    if (takeIfPrivate(wanted)) return wanted + "/";
  }
  std::lock_guard<std::mutex> guard(replacementsLock);
  auto known = replacements().find(wanted);
  if (known != replacements().end() && isPrivateFolder(known->second)) return known->second + "/";
  std::string pattern = wanted + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) return {};  // mkdtemp makes it 0700
  std::string fresh(buffer.data());
  replacements()[wanted] = fresh;
  return fresh + "/";
}

std::FILE* openOwnFileToAppend(const std::string& path) {
  const int descriptor =
      open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (descriptor < 0) return nullptr;
  struct stat info{};
  const bool ours = fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
                    info.st_uid == geteuid() && info.st_nlink == 1;
  std::FILE* file = ours ? fdopen(descriptor, "a") : nullptr;
  if (!file) close(descriptor);
  return file;
}

}  // namespace qm::platform
