/*
 * Reads one Range header value against a file size. Anything outside the single "bytes=first-last"
 * or "bytes=-n" form gives the default Whole decision; a start at or past the end gives
 * Unsatisfiable; an end past the file is clipped to its last byte. position turns each side into a
 * number that remembers overflowing 64 bits, so a huge bound is still well formed, only out of
 * reach.
 */
#include "ByteRange.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace vendor {

namespace {

using Kind = ByteRangeDecision::Kind;

struct Position {
  std::uint64_t value = 0;
  bool tooLarge = false;
};

// A run of decimal digits; a number beyond 64 bits is still a number, only too large.
std::optional<Position> position(std::string_view text) {
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  Position p;
  // On overflow from_chars leaves value at 0 and reports result_out_of_range; for all-digit text
  // no other error can occur.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), p.value);
  (void)ptr;
  p.tooLarge = ec == std::errc::result_out_of_range;
  return p;
}

ByteRangeDecision partial(std::uint64_t first, std::uint64_t last) {
  return {Kind::Partial, first, last};
}

}  // namespace

ByteRangeDecision decideByteRange(const std::string& rangeHeader, std::uint64_t size) {
  constexpr std::string_view kUnit = "bytes=";
  std::string_view rangeSet(rangeHeader);
  // The unit must match exactly, so "Bytes=0-9" or "bytes = 0-9" is served whole.
  if (rangeSet.substr(0, kUnit.size()) != kUnit) return {};
  rangeSet.remove_prefix(kUnit.size());
  // Several ranges are answered with the whole file.
  if (rangeSet.find(',') != std::string_view::npos) return {};
  const std::size_t dash = rangeSet.find('-');
  if (dash == std::string_view::npos) return {};
  const std::string_view firstText = rangeSet.substr(0, dash);
  const std::string_view lastText = rangeSet.substr(dash + 1);

  if (firstText.empty()) {  // "-n": the last n bytes
    const auto suffix = position(lastText);
    if (!suffix) return {};
    // "-0" asks for nothing, and an empty file has no last bytes.
    if ((!suffix->tooLarge && suffix->value == 0) || size == 0) return {Kind::Unsatisfiable};
    // For a file of 1000 bytes, "-300" gives 700-999 and "-5000" gives 0-999.
    const std::uint64_t count = suffix->tooLarge ? size : std::min(suffix->value, size);
    return partial(size - count, size - 1);
  }
  const auto first = position(firstText);
  if (!first) return {};
  std::optional<Position> last;
  if (!lastText.empty()) {
    last = position(lastText);
    // A last before the first is ignored as malformed (Whole), but only when both numbers fit in
    // 64 bits.
    if (!last || (!last->tooLarge && !first->tooLarge && last->value < first->value)) return {};
  }
  // For 1000 bytes, "1000-" cannot be satisfied; for an empty file no start can be.
  if (first->tooLarge || first->value >= size) return {Kind::Unsatisfiable};
  // size is above zero here, so size - 1 does not wrap: "500-" and "500-2000" both give 500-999
  // for 1000 bytes.
  const std::uint64_t end = (!last || last->tooLarge) ? size - 1 : std::min(last->value, size - 1);
  return partial(first->value, end);
}

}  // namespace vendor
