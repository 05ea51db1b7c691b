// The list of running processes, as the pre-install check needs it to find the product.
#pragma once

#include <string>
#include <vector>

namespace qm::platform {

struct ProcessEntry {
  int pid = 0;
  std::string executableName;  // file name only, no folder
};

class IProcessList {
 public:
  virtual ~IProcessList() = default;
  // False when the list cannot be read at all.
  virtual bool snapshot(std::vector<ProcessEntry>* out) const = 0;
};

// Reads /proc. A process's name is the file name of /proc/PID/exe, or of argv[0] from
// /proc/PID/cmdline when exe cannot be read (another user's process); never comm, which the
// kernel cuts at 15 characters. Kernel threads, which have neither, are left out.
class ProcFsProcessList final : public IProcessList {
 public:
  explicit ProcFsProcessList(std::string procRoot = "/proc");
  bool snapshot(std::vector<ProcessEntry>* out) const override;

 private:
  std::string procRoot_;
};

enum class NameMatch { ExactCase, IgnoreCase };

// The first process (in list order) whose executable file name is name; null when none.
const ProcessEntry* findProcess(const std::vector<ProcessEntry>& processes, const std::string& name,
                                NameMatch match);

// Whether a process of that executable file name runs. Letter case is ignored by default,
// as a Windows user expects of file names; false also when the list cannot be read.
bool isProcessRunning(const std::string& name, NameMatch match = NameMatch::IgnoreCase,
                      const IProcessList& processes = ProcFsProcessList());

}  // namespace qm::platform
