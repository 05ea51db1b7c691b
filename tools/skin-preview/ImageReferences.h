// The images a skin's layouts name, found by reading every layout document of the
// package: image attributes (any attribute whose name ends in "image"), `Image`
// declarations, and the same inside attribute strings (Default values, scroll-bar and
// drop-box styles).
#pragma once

#include <string>
#include <vector>

#include "toolkit/LayoutSource.h"

namespace qm::preview {

struct ImageReference {
  std::string document;  // the layout document that names it
  std::string image;     // the entry name as written
};

// Every image reference in `documents` (entry names of the package), in document order.
// A document that cannot be read or parsed is reported in *problems.
std::vector<ImageReference> findImageReferences(const ui::ILayoutSource& skin, const std::vector<std::string>& documents,
                                                std::vector<std::string>* problems);

}  // namespace qm::preview
