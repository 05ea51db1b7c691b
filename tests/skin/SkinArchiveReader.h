#pragma once
// Test-side reader of the embedded skin archive: entries by name (letter case and "\" vs
// "/" ignored, as the windows look them up), raw entry facts, and PNG/XML helpers.
#include <zip.h>

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace skintest {

struct EntryFacts {
  std::string name;  // as stored
  std::uint16_t method = 0;
  std::uint16_t encryption = 0;
  std::uint64_t size = 0;
};

class SkinArchiveReader {
 public:
  explicit SkinArchiveReader(std::span<const unsigned char> bytes);
  ~SkinArchiveReader();
  SkinArchiveReader(const SkinArchiveReader&) = delete;
  SkinArchiveReader& operator=(const SkinArchiveReader&) = delete;

  bool ok() const { return archive_ != nullptr; }
  bool contains(const std::string& name) const;
  std::optional<std::string> read(const std::string& name) const;
  std::vector<EntryFacts> entries() const;

  static std::string normalise(std::string name);

 private:
  zip_t* archive_ = nullptr;
  std::map<std::string, zip_uint64_t> index_;
};

// Width and height from a PNG's IHDR chunk; nullopt when the bytes are no PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const std::string& bytes);

// Decoded pixels (ARGB, premultiplied) of a PNG.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
  std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
};
std::optional<Pixels> decodePng(const std::string& bytes);

// The archive the executable carries.
SkinArchiveReader& embeddedSkin();

}  // namespace skintest
