/*
 * Checks the code that reads a server's answer head and decides whether a ranged answer may be
 * written into the file. parseAnswerHead turns a raw head block into an AnswerHead, and
 * parseContentRange splits a Content-Range value. judgeRangeAnswer weighs a parsed head against
 * the RemoteFile learned from the probe, and RemoteFile::ifRange picks the validator a ranged
 * request sends.
 */
#include <gtest/gtest.h>

#include "RangeAnswer.h"

namespace qm::test {
namespace {

constexpr int64_t kSize = 5000000;

AnswerHead head(const std::string& block) { return parseAnswerHead(block); }

TEST(AnswerHeadTest, LastAnswerOfTheBlockWithFieldsInAnyCase) {
  // Two answers in one block, as after a redirect: only the 206 after the 302 counts, so the 302's
  // ETag "old" must not leak into the result, and field names match whatever their case.
  AnswerHead parsed = head(
      "HTTP/1.1 302 Found\r\nLocation: /x\r\nETag: \"old\"\r\n\r\n"
      "HTTP/1.1 206 Partial Content\r\ncontent-range: bytes 0-9/5000000\r\n"
      "CONTENT-LENGTH: 10\r\netag: \"v2\"\r\nLast-modified: Tue, 15 Dec 2026 09:00:00 GMT\r\n\r\n");
  EXPECT_EQ(parsed.status, 206);
  EXPECT_EQ(parsed.contentLength, 10);
  EXPECT_EQ(parsed.contentRange, "bytes 0-9/5000000");
  EXPECT_EQ(parsed.etag, "\"v2\"");
  EXPECT_EQ(parsed.lastModified, "Tue, 15 Dec 2026 09:00:00 GMT");
}

TEST(ContentRangeTest, OnlyTheBytesFormWithOrderedBounds) {
  auto range = parseContentRange("bytes 1048576-2097151/5000000");
  ASSERT_TRUE(range);
  EXPECT_EQ(range->first, 1048576);
  EXPECT_EQ(range->last, 2097151);
  EXPECT_EQ(range->total, 5000000);
  auto unknownTotal = parseContentRange("bytes 0-9/*");
  ASSERT_TRUE(unknownTotal);
  EXPECT_EQ(unknownTotal->total, -1);
  // Refused: the unsatisfied form with no bounds, another unit, a last byte before the first, a
  // negative start, no total, stray characters, and a 20-digit bound past what int64_t holds.
  for (const char* bad : {"", "bytes */5000000", "items 0-9/10", "bytes 9-0/10",
                          "bytes -1-9/10", "bytes 0-9", "bytes 0-x/10", "bytes 0-9/10x",
                          "bytes 0-99999999999999999999/10"}) {
    EXPECT_FALSE(parseContentRange(bad)) << bad;
  }
}

struct JudgeCase {
  const char* block;
  int64_t requestedStart;
  RangeVerdict expected;
};

TEST(RangeAnswerTest, AcceptsOnlyTheRequestedBytesOfTheProbedFile) {
  // The probed file is 5000000 bytes with ETag "v1" and a date; a head carrying neither validator
  // is judged by position and total alone.
  RemoteFile remote{kSize, "\"v1\"", "Mon, 14 Dec 2026 09:00:00 GMT"};
  const JudgeCase table[] = {
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 1048576-2097151/5000000\r\n", 1048576, RangeVerdict::Accept},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 1048576-2097151/5000000\r\nETag: \"v1\"\r\n", 1048576,
       RangeVerdict::Accept},
      // Another start than asked: nothing of it belongs at the requested position.
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 0-1048575/5000000\r\n", 1048576, RangeVerdict::Refused},
      // Another total, or another validator: the file is not the probed one.
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 1048576-2097151/5000001\r\n", 1048576,
       RangeVerdict::RemoteChanged},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 1048576-2097151/5000000\r\nETag: \"v2\"\r\n", 1048576,
       RangeVerdict::RemoteChanged},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 1048576-2097151/5000000\r\n"
       "Last-Modified: Tue, 15 Dec 2026 09:00:00 GMT\r\n",
       1048576, RangeVerdict::RemoteChanged},
      {"HTTP/1.1 206 P\r\nContent-Range: bytes 1048576-2097151/*\r\n", 1048576, RangeVerdict::Accept},
      {"HTTP/1.1 206 P\r\n", 1048576, RangeVerdict::Refused},
      // A whole body: fine from byte 0, the sign of a server ignoring ranges elsewhere,
      // a change when its length or validator differs.
      {"HTTP/1.1 200 OK\r\nContent-Length: 5000000\r\n", 0, RangeVerdict::Accept},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5000000\r\nETag: \"v1\"\r\n", 1048576, RangeVerdict::WholeBody},
      {"HTTP/1.1 200 OK\r\nContent-Length: 5000000\r\nETag: \"v2\"\r\n", 1048576, RangeVerdict::RemoteChanged},
      {"HTTP/1.1 200 OK\r\nContent-Length: 4999999\r\n", 0, RangeVerdict::RemoteChanged},
      // Answers without the file.
      {"HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */5000000\r\n", 1048576, RangeVerdict::Refused},
      {"HTTP/1.1 503 Service Unavailable\r\nContent-Length: 5000000\r\n", 0, RangeVerdict::Refused},
      {"HTTP/1.1 404 Not Found\r\n", 0, RangeVerdict::Refused},
  };
  // requestedStart is where the request began: in these rows a 206 counts only when its first byte
  // equals it, and a matching 200 is Accept at 0 but WholeBody past it.
  for (const JudgeCase& row : table) {
    EXPECT_EQ(judgeRangeAnswer(head(row.block), row.requestedStart, remote), row.expected) << row.block;
  }
}

TEST(RangeAnswerTest, IfRangeTakesAStrongEtagElseTheDate) {
  EXPECT_EQ((RemoteFile{1, "\"a\"", "date"}).ifRange(), "\"a\"");
  // A weak W/ tag is passed over for the date.
  EXPECT_EQ((RemoteFile{1, "W/\"a\"", "date"}).ifRange(), "date");
  EXPECT_EQ((RemoteFile{1, "", "date"}).ifRange(), "date");
  EXPECT_EQ((RemoteFile{1, "", ""}).ifRange(), "");
}

}  // namespace
}  // namespace qm::test
