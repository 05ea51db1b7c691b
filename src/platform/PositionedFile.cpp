/*
 * Wraps one descriptor for pwrite at explicit offsets, so concurrent writers never move a shared
 * file position; fileSize reports a path's size through stat.
 */
#include "PositionedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qm::platform {

std::unique_ptr<PositionedFile> PositionedFile::open(const std::string& path, int* error) {
  // O_CLOEXEC keeps this descriptor from being inherited by programs this process spawns.
  int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    if (error) *error = errno;
    return nullptr;
  }
  return std::unique_ptr<PositionedFile>(new PositionedFile(descriptor));
}

PositionedFile::~PositionedFile() { ::close(descriptor_); }

size_t PositionedFile::writeAt(const char* data, size_t length, int64_t position, int* error) {
  size_t written = 0;
  while (written < length) {
    ssize_t result = ::pwrite(descriptor_, data + written, length - written,
                              static_cast<off_t>(position + static_cast<int64_t>(written)));
    if (result < 0 && errno == EINTR) continue;
    // A zero-byte write would loop forever, so it stops the loop and is reported as EIO.
    if (result <= 0) {
      if (error) *error = result < 0 ? errno : EIO;
      break;
    }
    written += static_cast<size_t>(result);
  }
  return written;
}

int64_t fileSize(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return -1;
  return static_cast<int64_t>(status.st_size);
}

}  // namespace qm::platform
