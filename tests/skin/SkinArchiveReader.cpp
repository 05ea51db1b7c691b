/*
 * Opens a zip archive held in memory with libzip and indexes its entries under a normalised name
 * (lower case, "/" separators), so contains and read find an entry however its name is cased or
 * slashed. The constructor builds that index once. read stats an entry to size a buffer and then
 * reads it whole, while entries lists the stored facts of each entry by archive index. Alongside
 * the reader, pngSize reads PNG headers, decodePng turns a PNG into tightly packed ARGB32 pixels
 * through cairo, and embeddedSkin keeps one lazily built reader over the archive the executable
 * carries.
 */
#include "SkinArchiveReader.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "toolkit/EmbeddedSkin.h"

namespace skintest {

// The buffer source is created with its free flag at 0, so libzip never frees the bytes and they
// must outlive the reader. If the open fails, the source is freed here because no archive took it
// over; archive_ then stays null and ok() reports false.
SkinArchiveReader::SkinArchiveReader(std::span<const unsigned char> bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source != nullptr) {
    // ZIP_CHECKCONS has libzip check the archive's consistency at open, so a damaged archive fails
    // here rather than on a later read.
    archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive_ == nullptr) zip_source_free(source);
  }
  zip_error_fini(&error);
  if (archive_ == nullptr) return;
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    // emplace keeps an existing key, so when two stored names normalise alike the lower index
    // wins. Entries without a name are left out.
    if (name != nullptr) index_.emplace(normalise(name), static_cast<zip_uint64_t>(i));
  }
}

SkinArchiveReader::~SkinArchiveReader() {
  if (archive_ != nullptr) zip_discard(archive_);
}

// For example, "Skin\Anima\1.PNG" becomes "skin/anima/1.png". Each char goes through unsigned char
// so that bytes above 127 never reach tolower as negative values.
std::string SkinArchiveReader::normalise(std::string name) {
  std::replace(name.begin(), name.end(), '\\', '/');
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

bool SkinArchiveReader::contains(const std::string& name) const {
  return index_.count(normalise(name)) != 0;
}

std::optional<std::string> SkinArchiveReader::read(const std::string& name) const {
  // On a reader that failed to open, index_ is empty, so every lookup returns here before archive_
  // is touched.
  const auto it = index_.find(normalise(name));
  if (it == index_.end()) return std::nullopt;
  zip_stat_t st;
  // The stat supplies the uncompressed size used for the buffer. A failed or short read then gives
  // nullopt instead of truncated data.
  if (zip_stat_index(archive_, it->second, 0, &st) != 0) return std::nullopt;
  zip_file_t* file = zip_fopen_index(archive_, it->second, 0);
  if (file == nullptr) return std::nullopt;
  std::string data(st.size, '\0');
  const zip_int64_t got = zip_fread(file, data.data(), st.size);
  zip_fclose(file);
  if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) return std::nullopt;
  return data;
}

std::vector<EntryFacts> SkinArchiveReader::entries() const {
  std::vector<EntryFacts> out;
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    // Names are reported as stored, not normalised, so callers see the archive's own spelling and
    // slashes.
    out.push_back({st.name, st.comp_method, st.encryption_method, st.size});
  }
  return out;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const std::string& bytes) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // A PNG needs at least 24 bytes. The 8-byte signature comes first, then a 4-byte chunk length,
  // then the chunk type "IHDR" at offset 12, then width at 16 and height at 20.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), signature, 8) != 0 ||
      bytes.compare(12, 4, "IHDR") != 0)
    return std::nullopt;
  // Builds a big-endian 32-bit value, most significant byte first; bytes 00 00 02 8A give 650.
  auto be32 = [&](std::size_t at) {
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3]));
  };
  return std::make_pair(be32(16), be32(20));
}

namespace {
struct ReadCursor {
  const std::string* bytes;
  std::size_t at;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
  auto* cursor = static_cast<ReadCursor*>(closure);
  // cairo asks for exact lengths, and a request running past the end of the string is reported as
  // a read error, so a truncated PNG fails to decode.
  if (cursor->at + length > cursor->bytes->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, cursor->bytes->data() + cursor->at, length);
  cursor->at += length;
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::optional<Pixels> decodePng(const std::string& bytes) {
  ReadCursor cursor{&bytes, 0};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readChunk, &cursor);
  // cairo returns an error surface rather than null, and that surface still has to be destroyed.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  // The decoded surface need not be ARGB32, so it is painted onto a fresh ARGB32 surface with the
  // SOURCE operator, which copies pixels without blending.
  cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(surface),
                                                     cairo_image_surface_get_height(surface));
  cairo_t* cr = cairo_create(argb);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Flushing before reading the surface memory directly makes sure the paint has landed there.
  cairo_surface_flush(argb);
  Pixels p;
  p.width = cairo_image_surface_get_width(argb);
  p.height = cairo_image_surface_get_height(argb);
  const int stride = cairo_image_surface_get_stride(argb);
  const unsigned char* data = cairo_image_surface_get_data(argb);
  p.argb.resize(static_cast<std::size_t>(p.width) * p.height);
  // Rows are copied one at a time because the surface stride can exceed width*4, whereas Pixels
  // packs rows tightly so that pixel (x,y) sits at y*width+x.
  for (int y = 0; y < p.height; ++y)
    std::memcpy(&p.argb[static_cast<std::size_t>(y) * p.width], data + y * stride, p.width * 4);
  cairo_surface_destroy(argb);
  cairo_surface_destroy(surface);
  return p;
}

SkinArchiveReader& embeddedSkin() {
  // A function-local static, built on the first call and shared by every later caller until exit.
  static SkinArchiveReader reader(qm::ui::embeddedSkinArchive());
  return reader;
}

}  // namespace skintest
