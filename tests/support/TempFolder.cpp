#include "support/TempFolder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <gtest/gtest.h>

#include "support/Files.h"

namespace qm::testing {

namespace fs = std::filesystem;

TempFolder::TempFolder() : owner_(::getpid()) {
  // mkdtemp picks a name nobody holds and creates it in one step, so two test programs
  // started at once cannot be handed the same folder.
  std::string pattern = (fs::temp_directory_path() / "qm-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot create a temporary folder from " + pattern + ": " +
                             std::strerror(errno));
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  if (::getpid() != owner_) return;
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path TempFolder::write(const fs::path& name, std::string_view bytes, bool executable) const {
  const fs::path file = path_ / name;
  writeFile(file, bytes);
  if (executable) {
    std::error_code error;
    fs::permissions(file, fs::perms(0755), fs::perm_options::replace, error);
    if (error) ADD_FAILURE() << "could not make " << file << " executable: " << error.message();
  }
  return file;
}

std::string TempFolder::read(const fs::path& name) const { return readFile(path_ / name); }

}  // namespace qm::testing
