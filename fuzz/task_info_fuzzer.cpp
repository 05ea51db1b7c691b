// Feeds task-info files (the record of a resumable download, read back from the work
// folder) to the download's task manager. A file the check accepts must survive being
// written and read again with the same progress.
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "CDownloadTaskManager.h"

namespace {

// One file per fuzzing process, so parallel workers never share it.
std::string scratchPath() {
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/qm-task-info-fuzz-" +
         std::to_string(::getpid()) + ".xml";
}

// The check first asks the server for the file's size and throws the list away when it
// changed. This local server announces whatever size the file under test records, so the
// check goes on to the ranges themselves.
class SizeServer {
 public:
  SizeServer() {
    server_.Get("/installer.exe", [this](const httplib::Request&, httplib::Response& response) {
      response.set_header("Content-Range", "bytes 0-0/" + std::to_string(size_.load()));
      response.set_content("x", "application/octet-stream");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/installer.exe"; }
  void announce(int64_t size) { size_ = size; }

 private:
  httplib::Server server_;
  std::atomic<int64_t> size_{0};
  int port_ = 0;
  std::thread thread_;
};

bool writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = scratchPath();
  if (!writeFile(path, data, size)) return 0;

  static SizeServer* server = new SizeServer;  // lives as long as the fuzzing process
  const std::string remote = server->address();
  const std::string local = "/nonexistent/installer.exe";
  qm::CDownloadTaskManager tasks(remote, local, path);
  tasks.readTaskInfo();
  server->announce(tasks.contentLength());
  if (tasks.verifyTasks() != qm::errorcode::Success) return 0;
  const int64_t done = tasks.downloadedSize();
  for (size_t i = 0; i < tasks.taskListSize(); ++i) (void)tasks.task(i)->writeLimit();

  if (tasks.saveTaskInfo() != 1) return 0;
  qm::CDownloadTaskManager again(remote, local, path);
  again.readTaskInfo();
  if (again.verifyTasks() != qm::errorcode::Success || again.downloadedSize() != done ||
      again.taskListSize() != tasks.taskListSize()) {
    std::abort();
  }
  return 0;
}
