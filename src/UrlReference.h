// Where a redirect leads: the absolute address a Location names.
#pragma once

#include <string>

namespace qm {

// A relative reference is taken against base, an absolute one is returned as it is; a
// reference that cannot be resolved is returned unchanged.
std::string resolveReference(const std::string& base, const std::string& reference);

}  // namespace qm
