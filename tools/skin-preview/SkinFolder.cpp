/*
 * Indexes every regular file under a skin folder by its name run through ui::normalizeEntryName,
 * then answers reads through that index, so a folder is looked up the same way as an archive. open
 * walks the whole tree once and fails as a whole if the walk reports an error. read looks up the
 * normalised name, refuses files over the package's entry-size limit, and only then loads the
 * bytes. entryNames returns the relative names stored during indexing.
 */
#include "SkinFolder.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "toolkit/LayoutValues.h"
#include "toolkit/SkinPackage.h"

namespace qm::preview {

namespace fs = std::filesystem;

std::unique_ptr<SkinFolder> SkinFolder::open(const fs::path& folder, std::string* error) {
  std::error_code ec;
  // symlink_status rather than status, so a link to a folder is refused instead of followed.
  if (!fs::is_directory(fs::symlink_status(folder, ec))) {
    if (error) *error = "'" + folder.string() + "' is not a folder";
    return nullptr;
  }
  std::unique_ptr<SkinFolder> skin(new SkinFolder);
  // The default options do not descend into linked folders.
  fs::recursive_directory_iterator it(folder, ec), end;
  // increment(ec) stops the walk at the first error, and the check after the loop then fails the
  // whole open.
  for (; !ec && it != end; it.increment(ec)) {
    // is_regular_file follows links, so the separate is_symlink test is what keeps a link to a
    // file out of the index.
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    // If relative fails, ec is set, the loop ends and open returns null with the listing error.
    const std::string relative = fs::relative(it->path(), folder, ec).generic_string();
    // The first of two names that differ only in case or separator wins, as in the archive.
    skin->index_.emplace(ui::normalizeEntryName(relative), std::make_pair(it->path(), relative));
  }
  if (ec) {
    if (error) *error = "cannot list '" + folder.string() + "': " + ec.message();
    return nullptr;
  }
  return skin;
}

std::optional<std::string> SkinFolder::read(std::string_view name, std::string* error) const {
  const auto found = index_.find(ui::normalizeEntryName(name));
  if (found == index_.end()) {
    if (error) *error = "'" + std::string(name) + "' is not in the skin folder";
    return std::nullopt;
  }
  std::error_code ec;
  // A file whose size cannot be read is refused along with one that is too large, before any bytes
  // are read.
  if (fs::file_size(found->second.first, ec) > ui::SkinPackage::kMaxEntrySize || ec) {
    if (error) *error = "'" + std::string(name) + "' is too large or unreadable";
    return std::nullopt;
  }
  std::ifstream in(found->second.first, std::ios::binary);
  std::ostringstream bytes;
  if (in.is_open()) bytes << in.rdbuf();
  // Only bad() on the input counts as failure, so an empty file yields an empty string, not an
  // error.
  if (!in.is_open() || in.bad()) {
    if (error) *error = "cannot read '" + found->second.first.string() + "'";
    return std::nullopt;
  }
  return std::move(bytes).str();
}

std::vector<std::string> SkinFolder::entryNames() const {
  std::vector<std::string> names;
  // Names come out in the order of their normalised keys, with duplicates already dropped at
  // indexing.
  for (const auto& [key, entry] : index_) names.push_back(entry.second);
  return names;
}

}  // namespace qm::preview
