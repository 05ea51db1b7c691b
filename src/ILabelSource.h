// The configure labels the product record is read from when the service gives no answer.
#pragma once

#include <string>

namespace qm {

// Where the record reads the configure labels by name: in the Setup, the main window's
// layout. An absent label reads as an empty text.
class ILabelSource {
 public:
  virtual ~ILabelSource() = default;
  virtual std::string labelText(const std::string& name) const = 0;
};

}  // namespace qm
