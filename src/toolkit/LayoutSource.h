// Where layout documents come from: anything that answers an entry name with its bytes.
// The skin package is the real source; the fuzz targets feed documents from memory.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::ui {

class ILayoutSource {
 public:
  virtual ~ILayoutSource() = default;
  // The entry's bytes, or nullopt when there is no such entry (or it cannot be read;
  // *error then says why).
  virtual std::optional<std::string> read(std::string_view name, std::string* error = nullptr) const = 0;
};

}  // namespace qm::ui
