// Range headers and file names at their edges, where a mistake means serving bytes
// that are not in the file or a file outside the served folder.
#include <gtest/gtest.h>

#include "ByteRange.h"
#include "FileServing.h"

namespace {

using vendor::ByteRangeDecision;
using Kind = ByteRangeDecision::Kind;

// Every case asks about a 100-byte file, so the last valid index is 99: "bytes=90-500" is clipped
// to 90-99, and the suffix form "bytes=-1" means the final byte, 99-99. A suffix longer than the
// file, or one beyond 64 bits, gives the whole file as one partial range.
TEST(ByteRange, DecisionsForA100ByteFile) {
  const struct {
    const char* header;
    Kind kind;
    std::uint64_t first, last;
  } cases[] = {
      {"", Kind::Whole, 0, 0},
      {"bytes=0-99", Kind::Partial, 0, 99},
      {"bytes=10-", Kind::Partial, 10, 99},
      {"bytes=99-99", Kind::Partial, 99, 99},
      {"bytes=90-500", Kind::Partial, 90, 99},
      {"bytes=50-18446744073709551616", Kind::Partial, 50, 99},  // last beyond 64 bits
      {"bytes=-1", Kind::Partial, 99, 99},
      {"bytes=-100", Kind::Partial, 0, 99},
      {"bytes=-18446744073709551616", Kind::Partial, 0, 99},
      {"bytes=100-", Kind::Unsatisfiable, 0, 0},
      {"bytes=100-200", Kind::Unsatisfiable, 0, 0},
      {"bytes=18446744073709551616-", Kind::Unsatisfiable, 0, 0},
      {"bytes=-0", Kind::Unsatisfiable, 0, 0},
      // Not understood or several ranges: the whole file, as HTTP allows.
      {"bytes=5-2", Kind::Whole, 0, 0},
      {"bytes=0-1,3-4", Kind::Whole, 0, 0},
      {"items=0-5", Kind::Whole, 0, 0},
      {"bytes=a-5", Kind::Whole, 0, 0},
      {"bytes=+5-6", Kind::Whole, 0, 0},
      {"bytes=-", Kind::Whole, 0, 0},
      {"bytes=5", Kind::Whole, 0, 0},
  };
  for (const auto& c : cases) {
    // The header goes in without the "Range:" name; an empty header stands for a request that has
    // no range.
    const ByteRangeDecision d = vendor::decideByteRange(c.header, 100);
    EXPECT_EQ(d.kind, c.kind) << c.header;
    // first and last are compared only for Partial, because the test expects nothing of them for
    // the other kinds.
    if (c.kind == Kind::Partial) {
      EXPECT_EQ(d.first, c.first) << c.header;
      EXPECT_EQ(d.last, c.last) << c.header;
    }
  }
}

// An empty file has no byte to send, so even "bytes=0-" fails, while a request without a range
// still gets the whole (empty) file.
TEST(ByteRange, EmptyFileHasNoSatisfiableRange) {
  for (const char* header : {"bytes=0-", "bytes=0-0", "bytes=-5"}) {
    EXPECT_EQ(vendor::decideByteRange(header, 0).kind, Kind::Unsatisfiable) << header;
  }
  EXPECT_EQ(vendor::decideByteRange("", 0).kind, Kind::Whole);
}

TEST(FileNames, OnlyPlainVisibleNamesAreServed) {
  // Dots inside a name and spaces are accepted; only the name's shape is checked, not whether the
  // file exists.
  for (const char* name : {"kestrelio_setup.exe", "a", "x..y", "setup 2.exe"}) {
    EXPECT_TRUE(vendor::isSafeFileName(name)) << name;
  }
  // The elements are std::string so that "a\0b" keeps all three bytes; as a plain C string it
  // would stop at "a" and be accepted.
  for (const std::string& name : {std::string(""), std::string("."), std::string(".."),
                                 std::string("../x"), std::string("a/b"), std::string("a\\b"),
                                 std::string(".hidden"), std::string("/etc/passwd"),
                                 std::string("a\0b", 3)}) {
    EXPECT_FALSE(vendor::isSafeFileName(name)) << name;
  }
}

}  // namespace
