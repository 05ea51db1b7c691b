// A skin package unpacked into a folder, read the way the archive is: entry names with
// '\' or '/' and in any letter case. Only regular files inside the folder are entries;
// links are not followed, so a package cannot reach outside its folder.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/LayoutSource.h"

namespace qm::preview {

class SkinFolder : public ui::ILayoutSource {
 public:
  // Null, with *error saying why, when `folder` is not a readable folder.
  static std::unique_ptr<SkinFolder> open(const std::filesystem::path& folder, std::string* error);

  std::optional<std::string> read(std::string_view name, std::string* error = nullptr) const override;
  // The entries' names relative to the folder, with '/'.
  std::vector<std::string> entryNames() const;

 private:
  // normalised name -> (file, name relative to the folder)
  std::map<std::string, std::pair<std::filesystem::path, std::string>, std::less<>> index_;
};

}  // namespace qm::preview
