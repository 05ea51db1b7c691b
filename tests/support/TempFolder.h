// A folder of its own for one test, under the temporary folder, removed with everything
// in it when the object goes, so tests running side by side never meet in a file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qm::testing {

class TempFolder {
 public:
  // A new, empty folder under the temporary folder (TMPDIR when it is set). Throws when
  // none can be made, which fails the test that asked for it.
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

  // Writes bytes to name inside the folder (mode 0755 when executable) and answers the
  // file's path.
  std::filesystem::path write(const std::filesystem::path& name, std::string_view bytes,
                              bool executable = false) const;
  // The bytes of name inside the folder; empty when there is no such file.
  std::string read(const std::filesystem::path& name) const;

 private:
  std::filesystem::path path_;
  // A test that forks must not lose the folder when a child ends: only the process that
  // made it removes it.
  int owner_;
};

}  // namespace qm::testing
