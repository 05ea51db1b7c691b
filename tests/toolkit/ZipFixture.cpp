/*
 * Builds a zip archive in memory with libzip and opens it as a SkinPackage. An empty growable
 * buffer source receives the archive, and after zip_close the finished bytes are read back out of
 * that same source, so the order of keep, close, open, stat and read matters.
 */
#include "ZipFixture.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <stdexcept>

namespace qm::ui::test {

std::vector<unsigned char> makeZip(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) throw std::runtime_error("zip_source_buffer_create failed");
  // The archive frees its source on close; the extra reference keeps the buffer alive past
  // zip_close so its bytes can be read.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip_open_from_source failed");
  for (const auto& entry : entries) {
    // A name ending in '/' becomes a folder entry with no content.
    if (!entry.name.empty() && entry.name.back() == '/') {
      zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    // The source points at entry.content without copying, so entries must stay alive until
    // zip_close, when libzip reads them.
    zip_source_t* data = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("zip_file_add failed: " + entry.name);
    if (entry.stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");

  std::vector<unsigned char> bytes;
  zip_stat_t stat;
  // After close the buffer holds the whole archive; stat gives its size and one read copies it
  // out.
  zip_source_open(buffer);
  zip_source_stat(buffer, &stat);
  bytes.resize(static_cast<std::size_t>(stat.size));
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  // This drops the reference taken by zip_source_keep, freeing the buffer.
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

std::shared_ptr<SkinPackage> makeSkin(const std::vector<ZipEntry>& entries) {
  const auto bytes = makeZip(entries);
  std::string error;
  auto skin = SkinPackage::open(bytes, &error);
  EXPECT_NE(skin, nullptr) << error;
  return skin;
}

}  // namespace qm::ui::test
