// The rule for accepting the answer to a ranged request: which bytes of which version of
// the remote file it carries, judged from its head before a byte is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "DownloadTask.h"

namespace qm {

// The head of one HTTP answer: its status and the header fields a download judges by.
struct AnswerHead {
  long status = 0;
  int64_t contentLength = -1;  // -1 without a valid Content-Length
  std::string contentRange;    // the raw value, empty without one
  std::string etag;
  std::string lastModified;

  // Feeds one line of a header block: a status line starts a new answer (a redirect or
  // an interim answer came first), a field line sets the field it names. Names are
  // matched without regard to case.
  void addLine(std::string_view line);
};

// The head of the last answer in a raw header block (lines separated by CR LF).
AnswerHead parseAnswerHead(std::string_view block);

// "bytes FIRST-LAST/TOTAL"; TOTAL may be "*" (unknown, -1). Other forms are not a range.
struct ContentRange {
  int64_t first = 0;
  int64_t last = 0;
  int64_t total = -1;
};
std::optional<ContentRange> parseContentRange(std::string_view value);

// The remote file as the size probe found it: what every later answer must agree with.
struct RemoteFile {
  int64_t size = 0;
  std::string etag;
  std::string lastModified;

  // The If-Range value ranged requests carry: a strong ETag, else Last-Modified, else
  // nothing (a weak ETag may not be used there).
  std::string ifRange() const;
  // The answer names another version: a validator both sides carry differs.
  bool differsFrom(const AnswerHead& head) const;
};

// What a ranged request's answer means for the file; see judgeRangeAnswer.
enum class RangeVerdict {
  Accept,         // write the body from the requested position
  WholeBody,      // the whole file of the same version, for a request not from byte 0
  RemoteChanged,  // another version of the file than the probed one
  Refused,        // an error status, or a range that does not start where asked
};

// A 206 is accepted when its Content-Range starts at the requested byte and its total is
// the probed size; a 2xx whole body only for a request from byte 0. Any disagreement in
// size or validators means the file changed on the server.
RangeVerdict judgeRangeAnswer(const AnswerHead& head, int64_t requestedStart, const RemoteFile& remote);

// The outcome a verdict gives a request that wrote nothing.
RequestOutcome outcomeOf(RangeVerdict verdict);

}  // namespace qm
