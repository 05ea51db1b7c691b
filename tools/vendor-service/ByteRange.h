// Reading a request's Range header against a file of known size. One range is served as a
// part; several ranges or a header we do not understand are answered with the whole file,
// which HTTP allows; a range that starts beyond the end cannot be satisfied.
#pragma once

#include <cstdint>
#include <string>

namespace vendor {

struct ByteRangeDecision {
  enum class Kind { Whole, Partial, Unsatisfiable };
  Kind kind = Kind::Whole;
  std::uint64_t first = 0;  // inclusive, only for Partial
  std::uint64_t last = 0;   // inclusive, only for Partial
};

ByteRangeDecision decideByteRange(const std::string& rangeHeader, std::uint64_t size);

}  // namespace vendor
