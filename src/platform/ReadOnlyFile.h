// A regular file opened for reading, never through a symbolic link: whoever can plant a
// link beside the files we serve or hash must not reach files outside that folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qm::platform {

class ReadOnlyFile {
 public:
  // Null when path is missing, unreadable, a symbolic link (as its last part) or anything
  // but a regular file; error then holds the system's code (ELOOP for a link, EINVAL for
  // a folder, device or pipe). A pipe is not waited on.
  static std::unique_ptr<ReadOnlyFile> open(const std::string& path, int* error = nullptr);
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // Size and modification time (nanoseconds since the epoch) when the file was opened.
  std::uint64_t size() const { return size_; }
  std::int64_t modifiedNanoseconds() const { return modified_; }

  // Reads up to length bytes at position (retrying interrupted reads); fewer at the end
  // of the file, -1 on an error.
  std::int64_t readAt(char* data, std::size_t length, std::uint64_t position) const;

 private:
  ReadOnlyFile(int descriptor, std::uint64_t size, std::int64_t modified)
      : descriptor_(descriptor), size_(size), modified_(modified) {}
  int descriptor_;
  std::uint64_t size_;
  std::int64_t modified_;
};

}  // namespace qm::platform
