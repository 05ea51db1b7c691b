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

class FileDigestCache {
 public:
  // Empty when the file cannot be read, is not a regular file or is a symbolic link: a
  // file the service would not serve is not described either.
  std::optional<FileFacts> facts(const std::filesystem::path& path);

 private:
  struct Entry {
    std::int64_t modified;  // nanoseconds since the epoch
    FileFacts facts;
  };
  std::mutex mutex_;
  std::map<std::filesystem::path, Entry> entries_;
};

}  // namespace vendor
