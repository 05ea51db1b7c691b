/*
 * Opens a path as a regular file without following a final symbolic link, takes its size and
 * modification time from fstat of the open descriptor, and then reads at explicit offsets until
 * the object is destroyed, which closes the descriptor.
 */
#include "ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qm::platform {

std::unique_ptr<ReadOnlyFile> ReadOnlyFile::open(const std::string& path, int* error) {
  // O_NONBLOCK so that opening a pipe someone placed there returns at once; it changes
  // nothing for a regular file.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    if (error) *error = errno;
    return nullptr;
  }
  // The type is checked on the open descriptor rather than on the path, so the file later read is
  // the same one that was checked.
  struct stat status {};
  const int refusal = ::fstat(descriptor, &status) != 0 ? errno
                      : !S_ISREG(status.st_mode)        ? EINVAL
                                                        : 0;
  if (refusal != 0) {
    if (error) *error = refusal;
    ::close(descriptor);
    return nullptr;
  }
  // Seconds and nanoseconds are combined into one count: 2 s and 5 ns give 2000000005.
  const std::int64_t modified =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return std::unique_ptr<ReadOnlyFile>(
      new ReadOnlyFile(descriptor, static_cast<std::uint64_t>(status.st_size), modified));
}

ReadOnlyFile::~ReadOnlyFile() { ::close(descriptor_); }

std::int64_t ReadOnlyFile::readAt(char* data, std::size_t length, std::uint64_t position) const {
  std::size_t got = 0;
  while (got < length) {
    const ssize_t result =
        ::pread(descriptor_, data + got, length - got, static_cast<off_t>(position + got));
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return -1;
    if (result == 0) break;
    got += static_cast<std::size_t>(result);
  }
  return static_cast<std::int64_t>(got);
}

}  // namespace qm::platform
