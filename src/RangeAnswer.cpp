/*
 * Parses HTTP answer heads and Content-Range values and judges a ranged answer against the remote
 * file the size probe recorded. Header blocks are fed line by line into AnswerHead, whose fields
 * judgeRangeAnswer compares with RemoteFile's size and validators; outcomeOf maps the verdict to
 * the outcome a worker reports.
 */
#include "RangeAnswer.h"

#include <charconv>

#include "platform/AsciiCase.h"

namespace qm {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Trailing CR and LF are dropped too, so a line split at LF out of a CR LF block loses its CR.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

// A whole decimal number, nothing before or after it.
std::optional<int64_t> wholeNumber(std::string_view text) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes no leading blank or plus sign, so " 5" and "+5" fail; a minus parses, but the
  // negative value is refused.
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

bool isSuccess(long status) { return status >= 200 && status < 300; }

}  // namespace

void AnswerHead::addLine(std::string_view line) {
  line = trimmed(line);
  if (line.substr(0, 5) == "HTTP/") {
    *this = AnswerHead{};
    size_t blank = line.find(' ');
    if (blank != std::string_view::npos) {
      // "HTTP/1.1 206 Partial Content" yields 206; a status line without a blank keeps status 0.
      std::string_view code = line.substr(blank + 1, 3);
      status = wholeNumber(code).value_or(0);
    }
    return;
  }
  size_t colon = line.find(':');
  // Lines without a colon, such as the empty line ending a block, are ignored.
  if (colon == std::string_view::npos) return;
  std::string name(trimmed(line.substr(0, colon)));
  std::string_view value = trimmed(line.substr(colon + 1));
  if (platform::equalsIgnoringAsciiCase(name, "Content-Length")) {
    contentLength = wholeNumber(value).value_or(-1);
  } else if (platform::equalsIgnoringAsciiCase(name, "Content-Range")) {
    contentRange = value;
  } else if (platform::equalsIgnoringAsciiCase(name, "ETag")) {
    etag = value;
  } else if (platform::equalsIgnoringAsciiCase(name, "Last-Modified")) {
    lastModified = value;
  }
}

AnswerHead parseAnswerHead(std::string_view block) {
  AnswerHead head;
  while (!block.empty()) {
    size_t end = block.find('\n');
    head.addLine(block.substr(0, end));
    // A last line without LF is still fed before the loop stops.
    if (end == std::string_view::npos) break;
    block.remove_prefix(end + 1);
  }
  return head;
}

std::optional<ContentRange> parseContentRange(std::string_view value) {
  value = trimmed(value);
  if (value.substr(0, 6) != "bytes ") return std::nullopt;
  value.remove_prefix(6);
  size_t dash = value.find('-');
  size_t slash = value.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || dash > slash) return std::nullopt;
  auto first = wholeNumber(value.substr(0, dash));
  auto last = wholeNumber(value.substr(dash + 1, slash - dash - 1));
  if (!first || !last || *first > *last) return std::nullopt;
  ContentRange range{*first, *last, -1};
  std::string_view total = value.substr(slash + 1);
  if (total != "*") {
    auto number = wholeNumber(total);
    // Some servers name a last byte at or past the total when asked for more than there
    // is; the total and the start are what a download checks.
    if (!number) return std::nullopt;
    range.total = *number;
  }
  return range;
}

std::string RemoteFile::ifRange() const {
  // rfind at position 0 only tests whether the ETag begins with W/.
  if (!etag.empty() && etag.rfind("W/", 0) != 0) return etag;
  return lastModified;
}

bool RemoteFile::differsFrom(const AnswerHead& head) const {
  // A validator that only one side carries counts as no change.
  if (!etag.empty() && !head.etag.empty() && etag != head.etag) return true;
  return !lastModified.empty() && !head.lastModified.empty() && lastModified != head.lastModified;
}

RangeVerdict judgeRangeAnswer(const AnswerHead& head, int64_t requestedStart, const RemoteFile& remote) {
  if (head.status == 206) {
    auto range = parseContentRange(head.contentRange);
    if (!range) return RangeVerdict::Refused;
    // The version check comes before the start check, so a 206 from another version is
    // RemoteChanged even when it starts at the requested byte.
    if ((range->total >= 0 && range->total != remote.size) || remote.differsFrom(head)) {
      return RangeVerdict::RemoteChanged;
    }
    return range->first == requestedStart ? RangeVerdict::Accept : RangeVerdict::Refused;
  }
  if (!isSuccess(head.status)) return RangeVerdict::Refused;
  if ((head.contentLength >= 0 && head.contentLength != remote.size) || remote.differsFrom(head)) {
    return RangeVerdict::RemoteChanged;
  }
  // A 200 whose length equals the probed size carries the wanted bytes when asked from byte 0;
  // asked from 1048576 it is WholeBody.
  return requestedStart == 0 ? RangeVerdict::Accept : RangeVerdict::WholeBody;
}

RequestOutcome outcomeOf(RangeVerdict verdict) {
  switch (verdict) {
    case RangeVerdict::Accept: return RequestOutcome::Progressed;
    case RangeVerdict::WholeBody: return RequestOutcome::WholeBody;
    case RangeVerdict::RemoteChanged: return RequestOutcome::RemoteChanged;
    case RangeVerdict::Refused: return RequestOutcome::Answered;
  }
  return RequestOutcome::Answered;
}

}  // namespace qm
