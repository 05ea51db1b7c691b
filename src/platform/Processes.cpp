/*
 * Lists running processes by scanning a proc-style folder, whose root is given to the constructor.
 * Only all-digit entries are read, and each is named by the file name of its exe link, or by its
 * first cmdline argument when the link cannot be read. findProcess and isProcessRunning search
 * such a snapshot by executable name, either exactly or ignoring ASCII case.
 */
#include "Processes.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "AsciiCase.h"

namespace qm::platform {

namespace {

std::string fileNameOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isAllDigits(const char* text) {
  // An empty name is not a process id.
  if (!*text) return false;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

std::string executableOf(const std::string& processFolder) {
  char target[4096];
  // readlink does not terminate its text, so the returned length n bounds the string, and one byte
  // of the buffer is left unused.
  ssize_t n = ::readlink((processFolder + "/exe").c_str(), target, sizeof target - 1);
  if (n > 0) {
    std::string path(target, static_cast<size_t>(n));
    // A program replaced on disk while running still is that program.
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0) {
      // A link such as "/usr/bin/app (deleted)" becomes "/usr/bin/app", and the name returned is
      // "app".
      path.resize(path.size() - deleted.size());
    }
    return fileNameOf(path);
  }
  // When the exe link cannot be read, for example for another user's process, the first
  // NUL-separated argument of cmdline gives the name; a kernel thread's cmdline is empty, so its
  // name is empty.
  std::ifstream cmdline(processFolder + "/cmdline", std::ios::binary);
  std::string arguments((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
  return fileNameOf(arguments.substr(0, arguments.find('\0')));
}

bool sameName(const std::string& a, const std::string& b, NameMatch match) {
  return match == NameMatch::ExactCase ? a == b : equalsIgnoringAsciiCase(a, b);
}

}  // namespace

ProcFsProcessList::ProcFsProcessList(std::string procRoot) : procRoot_(std::move(procRoot)) {}

bool ProcFsProcessList::snapshot(std::vector<ProcessEntry>* out) const {
  DIR* folder = ::opendir(procRoot_.c_str());
  if (!folder) return false;
  out->clear();
  while (dirent* entry = ::readdir(folder)) {
    if (!isAllDigits(entry->d_name)) continue;
    std::string name = executableOf(procRoot_ + "/" + entry->d_name);
    if (name.empty()) continue;  // a kernel thread, or gone meanwhile
    out->push_back({std::stoi(entry->d_name), name});
  }
  ::closedir(folder);
  return true;
}

const ProcessEntry* findProcess(const std::vector<ProcessEntry>& processes, const std::string& name,
                                NameMatch match) {
  for (const auto& process : processes) {
    // The first match in readdir order is returned, so when several processes share a name only
    // one is reported.
    if (sameName(process.executableName, name, match)) return &process;
  }
  return nullptr;
}

bool isProcessRunning(const std::string& name, NameMatch match, const IProcessList& processes) {
  std::vector<ProcessEntry> list;
  // A failed snapshot counts as not running.
  return processes.snapshot(&list) && findProcess(list, name, match) != nullptr;
}

}  // namespace qm::platform
