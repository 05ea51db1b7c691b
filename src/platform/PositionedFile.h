// A local file that several threads write at once, each at its own position, without a
// shared file position and so without a lock between them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qm::platform {

class PositionedFile {
 public:
  // Opens path for reading and writing, keeping what it holds, creating it (mode 0666
  // less the umask) when it does not exist. Null when it cannot be opened; error then
  // holds the system's code.
  static std::unique_ptr<PositionedFile> open(const std::string& path, int* error = nullptr);
  ~PositionedFile();
  PositionedFile(const PositionedFile&) = delete;
  PositionedFile& operator=(const PositionedFile&) = delete;

  // Writes every byte at position (retrying short and interrupted writes). The number of
  // bytes written; when it is short, error holds the system's code.
  size_t writeAt(const char* data, size_t length, int64_t position, int* error = nullptr);

 private:
  explicit PositionedFile(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
};

// The size of the file at path; -1 when there is no such file.
int64_t fileSize(const std::string& path);

}  // namespace qm::platform
