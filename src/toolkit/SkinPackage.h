// The skin package: a zip archive held in memory that carries the layouts, images,
// language files and built-in configuration. Entry names are looked up with '\' and '/'
// alike and without regard to letter case, because the layouts and the code use both.
//
// Loaded once and kept for the life of the process; read() may be called from any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/LayoutSource.h"

struct zip;

namespace qm::ui {

class SkinPackage : public ILayoutSource {
 public:
  // A single entry larger than this is refused rather than inflated into memory.
  static constexpr std::uint64_t kMaxEntrySize = 64ull * 1024 * 1024;

  // Opens a copy of the archive bytes. A damaged or empty archive gives null and a
  // description in *error.
  static std::shared_ptr<SkinPackage> open(std::span<const unsigned char> bytes, std::string* error);

  ~SkinPackage() override;
  SkinPackage(const SkinPackage&) = delete;
  SkinPackage& operator=(const SkinPackage&) = delete;

  std::optional<std::string> read(std::string_view name, std::string* error = nullptr) const override;
  bool contains(std::string_view name) const;
  // The file entries as stored in the archive (folders are not listed).
  std::vector<std::string> entryNames() const;

 private:
  SkinPackage() = default;

  std::vector<unsigned char> bytes_;  // libzip reads from this buffer
  zip* archive_ = nullptr;
  // normalised name -> (index in the archive, name as stored). When two entries
  // differ only in case or separator, the first one in the archive wins.
  std::map<std::string, std::pair<std::uint64_t, std::string>, std::less<>> index_;
  mutable std::mutex mutex_;  // a libzip handle is not safe for concurrent reads
};

}  // namespace qm::ui
