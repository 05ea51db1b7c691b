/*
 * Opens a zip archive with libzip from an in-memory copy of its bytes, indexes its file entries
 * under normalised names, and hands out whole entries as strings. The index is built once in open
 * and only read afterwards, so lookups take no lock. The single libzip handle is shared, so read()
 * serialises its libzip calls on mutex_.
 */
#include "toolkit/SkinPackage.h"

#include <zip.h>

#include "toolkit/LayoutValues.h"

namespace qm::ui {
namespace {

std::string describe(zip_error_t* error) { return zip_error_strerror(error); }

}  // namespace

std::shared_ptr<SkinPackage> SkinPackage::open(std::span<const unsigned char> bytes, std::string* error) {
  auto fail = [&](std::string message) -> std::shared_ptr<SkinPackage> {
    if (error) *error = "skin package: " + std::move(message);
    return nullptr;
  };
  if (bytes.empty()) return fail("the archive is empty");

  // Built with new because the constructor is private, and std::make_shared cannot reach a private
  // constructor.
  std::shared_ptr<SkinPackage> package(new SkinPackage());
  package->bytes_.assign(bytes.begin(), bytes.end());

  zip_error_t zerror;
  zip_error_init(&zerror);
  // Flag 0 means libzip never frees the buffer; bytes_ owns it and must outlive archive_.
  zip_source_t* source =
      zip_source_buffer_create(package->bytes_.data(), package->bytes_.size(), 0, &zerror);
  if (!source) {
    std::string message = describe(&zerror);
    zip_error_fini(&zerror);
    return fail(message);
  }
  package->archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerror);
  if (!package->archive_) {
    std::string message = "not a readable zip archive (" + describe(&zerror) + ")";
    zip_error_fini(&zerror);
    // When opening fails, the source still belongs to the caller and must be freed here; on
    // success the archive owns it.
    zip_source_free(source);
    return fail(message);
  }
  zip_error_fini(&zerror);

  const zip_int64_t count = zip_get_num_entries(package->archive_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* stored = zip_get_name(package->archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
    if (!stored) continue;
    const std::string name = stored;
    if (name.empty() || name.back() == '/' || name.back() == '\\') continue;  // folder entries
    package->index_.try_emplace(normalizeEntryName(name), static_cast<std::uint64_t>(i), name);
  }
  return package;
}

SkinPackage::~SkinPackage() {
  if (archive_) zip_discard(archive_);
}

bool SkinPackage::contains(std::string_view name) const {
  return index_.find(normalizeEntryName(name)) != index_.end();
}

std::vector<std::string> SkinPackage::entryNames() const {
  std::vector<std::string> names;
  names.reserve(index_.size());
  for (const auto& [normal, entry] : index_) names.push_back(entry.second);
  return names;
}

std::optional<std::string> SkinPackage::read(std::string_view name, std::string* error) const {
  const auto found = index_.find(normalizeEntryName(name));
  if (found == index_.end()) {
    if (error) *error = "'" + std::string(name) + "' is not in the skin package";
    return std::nullopt;
  }
  const std::uint64_t entryIndex = found->second.first;
  const std::string& storedName = found->second.second;
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = "skin package entry '" + storedName + "': " + why;
    return std::nullopt;
  };

  std::lock_guard lock(mutex_);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_, entryIndex, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    return fail(zip_strerror(archive_));
  }
  // The size is checked before anything is allocated, so a declared size cannot make the string
  // below huge.
  if (stat.size > kMaxEntrySize) return fail("too large (" + std::to_string(stat.size) + " bytes)");

  zip_file_t* file = zip_fopen_index(archive_, entryIndex, 0);
  if (!file) return fail(zip_strerror(archive_));
  std::string content(static_cast<std::size_t>(stat.size), '\0');
  zip_uint64_t done = 0;
  // zip_fread may return fewer bytes than asked for, so it loops; a result of 0 or an error stops
  // the loop and leaves done short.
  while (done < stat.size) {
    const zip_int64_t got = zip_fread(file, content.data() + done, stat.size - done);
    if (got <= 0) break;
    done += static_cast<zip_uint64_t>(got);
  }
  // One more byte must not exist: a size that lies is damage, not content.
  char extra = 0;
  // A further read returning 0 means the stream ended exactly at the declared size; -1 marks a
  // short read without reading any further.
  const zip_int64_t beyond = done == stat.size ? zip_fread(file, &extra, 1) : -1;
  // The message is taken before zip_fclose, which frees the handle it belongs to.
  std::string why = beyond != 0 ? zip_file_strerror(file) : std::string();
  zip_fclose(file);
  if (done != stat.size || beyond != 0) {
    return fail(why.empty() || why == "No error" ? "damaged entry" : "damaged entry (" + why + ")");
  }
  return content;
}

}  // namespace qm::ui
