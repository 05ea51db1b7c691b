// Serving the installers of one folder: GET and HEAD with Content-Length, one byte range
// per request (206 and Content-Range), and an optional per-response speed limit so a demo
// download takes long enough to be watched. Only plain file names are served: nothing
// with a path separator, nothing hidden, nothing that is not a regular file, no symbolic
// link (one planted in the folder could point anywhere).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <httplib.h>

namespace vendor {

// A name that stays inside the served folder: no separator, no "." or "..", not hidden.
bool isSafeFileName(const std::string& name);

class FileServer {
 public:
  FileServer(std::filesystem::path folder, std::uint64_t rateBytesPerSecond);

  const std::filesystem::path& folder() const { return folder_; }

  void serve(const std::string& name, const httplib::Request& req, httplib::Response& res) const;

 private:
  std::filesystem::path folder_;
  std::uint64_t rate_;
};

}  // namespace vendor
