// Size and MD5 digest of a served file, for the product record. The digest is computed by
// streaming the file and remembered while the file's size and modification time stay the
// same, so a rebuilt installer is noticed without hashing it on every query.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vendor {

struct FileFacts {
  std::uint64_t size = 0;
  std::string md5;  // 32 lower-case hexadecimal digits
};

// Streams the file through MD5; empty when it cannot be read.
std::optional<std::string> md5OfFile(const std::filesystem::path& path);

class FileDigestCache {
 public:
  std::optional<FileFacts> facts(const std::filesystem::path& path);

 private:
  struct Entry {
    std::filesystem::file_time_type modified;
    FileFacts facts;
  };
  std::mutex mutex_;
  std::map<std::filesystem::path, Entry> entries_;
};

}  // namespace vendor
