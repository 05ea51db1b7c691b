// Whether an installer left by an earlier run may be kept and its download resumed.
#pragma once

#include <string>

namespace qm {

struct InstallerFiles;

// The resume check: keeps the installer (and its task-info file) only when the digest
// marker of an earlier run records this version and an expected digest. The marker is
// consumed either way.
void applyResumeRules(const InstallerFiles& files, const std::string& softwareVersion,
                      const std::string& md5, const std::string& md5Extra);

}  // namespace qm
