// A fresh folder under the temporary folder, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vendortest {

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    // Two draws from std::random_device are joined into the folder name, so instances created
    // together get different folders.
    path_ = std::filesystem::temp_directory_path() /
            ("vendortest-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing, so a folder that cannot be
    // removed fully is simply left behind.
    std::filesystem::remove_all(path_, ec);
  }
  // Copies are deleted because each copy would remove the same folder when it ends.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete once the function returns; trunc replaces any earlier content.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads every byte unchanged; a file that cannot be opened gives an empty string.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vendortest
