/*
 * Serves files from one folder through httplib, honouring a single byte range and optionally
 * limiting the byte rate. serve checks the name, opens the file, lets decideByteRange choose the
 * answer, and sets the status and Content-Range. It then hands a RangeStream to the response's
 * content provider, which httplib calls with offsets relative to the chosen range. The stream owns
 * the handle opened for this request, so every byte sent is read from that handle.
 */
#include "FileServing.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ByteRange.h"
#include "platform/ReadOnlyFile.h"

namespace vendor {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxChunk = 64 * 1024;
constexpr std::size_t kMinChunk = 1024;

// Sends [first, first + length) of an open file in chunks; with a rate, each chunk waits
// until the bytes before it have had their share of time.
class RangeStream {
 public:
  RangeStream(std::unique_ptr<qm::platform::ReadOnlyFile> file, std::uint64_t first,
              std::uint64_t rate)
      : file_(std::move(file)), first_(first), rate_(rate),
        chunk_(rate ? std::clamp<std::size_t>(rate / 10, kMinChunk, kMaxChunk) : kMaxChunk),
        start_(std::chrono::steady_clock::now()), buffer_(chunk_) {}

  bool send(std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    if (!sink.is_writable()) return false;
    if (rate_) {
      // The offset bytes before this chunk are due offset/rate seconds after construction: at
      // 10000 bytes/s, offset 50000 waits until 5 s.
      const auto due = start_ + std::chrono::microseconds(
                                    static_cast<std::int64_t>(offset * 1000000.0 / rate_));
      std::this_thread::sleep_until(due);
    }
    // At most one chunk per call; httplib calls again from the new offset until length bytes are
    // sent.
    const std::size_t want = std::min(length, chunk_);
    // A file cut short while it is served ends the connection rather than sending filler.
    if (file_->readAt(buffer_.data(), want, first_ + offset) != static_cast<std::int64_t>(want)) {
      return false;
    }
    return sink.write(buffer_.data(), want);
  }

 private:
  std::unique_ptr<qm::platform::ReadOnlyFile> file_;
  std::uint64_t first_;
  std::uint64_t rate_;
  std::size_t chunk_;
  std::chrono::steady_clock::time_point start_;
  std::vector<char> buffer_;
};

}  // namespace

bool isSafeFileName(const std::string& name) {
  // A leading dot rules out ".", ".." and hidden files; the separators and NUL rule out paths. The
  // NUL is kept by giving the string length 3.
  if (name.empty() || name.front() == '.') return false;
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

FileServer::FileServer(fs::path folder, std::uint64_t rateBytesPerSecond)
    : folder_(std::move(folder)), rate_(rateBytesPerSecond) {}

void FileServer::serve(const std::string& name, const httplib::Request& req,
                       httplib::Response& res) const {
  // The name is checked before the filesystem is touched.
  if (!isSafeFileName(name)) {
    res.status = 400;
    res.set_content("bad file name\n", "text/plain");
    return;
  }
  // A link, even one that points inside the folder, is as missing as a folder or a pipe.
  auto file = qm::platform::ReadOnlyFile::open((folder_ / name).string());
  if (!file) {
    res.status = 404;
    res.set_content("not found\n", "text/plain");
    return;
  }
  const std::uint64_t size = file->size();
  res.set_header("Accept-Ranges", "bytes");
  const ByteRangeDecision range =
      decideByteRange(req.has_header("Range") ? req.get_header_value("Range") : "", size);
  std::uint64_t first = 0;
  std::uint64_t length = size;
  switch (range.kind) {
    case ByteRangeDecision::Kind::Unsatisfiable:
      res.status = 416;
      // A 416 answer carries no body, only the file's size in Content-Range.
      res.set_header("Content-Range", "bytes */" + std::to_string(size));
      return;
    case ByteRangeDecision::Kind::Partial:
      res.status = 206;
      first = range.first;
      // The range is inclusive: 0-499 is 500 bytes.
      length = range.last - range.first + 1;
      res.set_header("Content-Range", "bytes " + std::to_string(range.first) + "-" +
                                          std::to_string(range.last) + "/" + std::to_string(size));
      break;
    case ByteRangeDecision::Kind::Whole:
      res.status = 200;
      break;
  }
  // Shared ownership lets the lambda be copied as the content provider needs, while one stream and
  // its open file serve the whole response.
  auto stream = std::make_shared<RangeStream>(std::move(file), first, rate_);
  res.set_content_provider(
      static_cast<std::size_t>(length), "application/octet-stream",
      [stream](std::size_t offset, std::size_t len, httplib::DataSink& sink) {
        return stream->send(offset, len, sink);
      });
}

}  // namespace vendor
