/*
 * Splits one remote file into consecutive byte ranges of kTaskSize (tasks) and saves them as an
 * XML task-info file, so a download can resume. loadDownloadTask prefers the saved file: it reads
 * it, checks it against a fresh size probe, pulls each range back to what the local file holds,
 * and recounts. Any failure falls back to new tasks built from the probed length. getContentLength
 * follows redirects and rewrites remotePath_, which new tasks then take. The totals settledBytes_,
 * settledRequests_ and writtenWaiting_ cover only tasks not handed out: taskTaken and taskReturned
 * move a task's share out and back, and recount rebuilds the totals after bulk changes.
 */
#include "CDownloadTaskManager.h"

#include <tinyxml2.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "CLibcurlTool.h"
#include "UrlReference.h"
#include "logging/DiagnosticLog.h"
#include "platform/PositionedFile.h"

namespace qm {

namespace {

// The probe reads more than a caller's header buffer holds: a long header block must not
// hide the size header behind its 2000th byte.
constexpr size_t kProbeCapacity = 64 * 1024;

// The decimal number at the start of text (after blanks); 0 when there is none.
int64_t leadingNumber(const std::string& text, size_t from) {
  while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) ++from;
  // from_chars stops at the first non-digit and accepts a leading '-'. So " 1234\r\n" gives 1234
  // and "-5" gives -5. No digits, or a value out of int64 range, gives 0.
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data() + from, text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0;
}

// The size an answer's header block announces, 0 without a size header.
int64_t sizeFromHeaders(const std::string& block) {
  // Content-Range wins over Content-Length. "Content-Range: bytes 0-0/5000" gives 5000 even though
  // the body length is 1. The header names are matched case-sensitively.
  size_t range = block.find("Content-Range:");
  if (range != std::string::npos) {
    size_t slash = block.find('/', range);
    return slash == std::string::npos ? 0 : leadingNumber(block, slash + 1);
  }
  size_t length = block.find("Content-Length:");
  // 15 is the length of "Content-Length:".
  if (length != std::string::npos) return leadingNumber(block, length + 15);
  return 0;
}

// Writes one element holding a decimal number.
void pushNumber(tinyxml2::XMLPrinter& printer, const char* name, int64_t value) {
  printer.OpenElement(name);
  printer.PushText(value);
  printer.CloseElement();
}

// Writes one element holding text.
void pushText(tinyxml2::XMLPrinter& printer, const char* name, const std::string& value) {
  printer.OpenElement(name);
  printer.PushText(value.c_str());
  printer.CloseElement();
}

// The field keeps its value unless the text parses as an int64. The value is then narrowed to the
// field's type by static_cast.
template <typename Field>
void readNumber(const tinyxml2::XMLElement* element, Field& field) {
  int64_t value = 0;
  if (element->QueryInt64Text(&value) == tinyxml2::XML_SUCCESS) field = static_cast<Field>(value);
}

// Child elements of other names are ignored, and missing ones keep DownloadTask's defaults. The
// ranges are not checked here; verifyTasks checks them.
std::unique_ptr<DownloadTask> readTask(const tinyxml2::XMLElement* taskElement) {
  auto task = std::make_unique<DownloadTask>();
  for (auto* field = taskElement->FirstChildElement(); field; field = field->NextSiblingElement()) {
    std::string name = field->Name();
    if (name == "StartPos") {
      readNumber(field, task->StartPos);
    } else if (name == "EndPos") {
      readNumber(field, task->EndPos);
    } else if (name == "DownloadedPos") {
      // DownloadedPos is read through an int64 local and assigned afterwards, not passed to
      // readNumber itself.
      int64_t position = task->DownloadedPos;
      readNumber(field, position);
      task->DownloadedPos = position;
    } else if (name == "RemotePath") {
      task->RemotePath = field->GetText() ? field->GetText() : "";
    } else if (name == "LocalPath") {
      task->LocalPath = field->GetText() ? field->GetText() : "";
    } else if (name == "TaskStatus") {
      // TaskStatus goes through an int32 local in the same way.
      int32_t status = task->TaskStatus;
      readNumber(field, status);
      task->TaskStatus = status;
    } else if (name == "TaskId") {
      readNumber(field, task->TaskId);
    }
  }
  // Requests are counted per run.
  task->RequestTimes = 0;
  // The caller appends the task as read. TaskId is not filled in when the element lacks it.
  return task;
}

}  // namespace

// Only stores its arguments. Nothing is probed or read until loadDownloadTask or the calls it
// makes.
CDownloadTaskManager::CDownloadTaskManager(std::string remotePath, std::string localPath,
                                           std::string taskInfoPath, const DownloadSettings& settings,
                                           ConnectionShare* connections)
    : taskInfoPath_(std::move(taskInfoPath)),
      remotePath_(std::move(remotePath)),
      localPath_(std::move(localPath)),
      settings_(settings),
      connections_(connections) {}

// A saved file that fails verifyTasks is discarded entirely, and the download restarts from a new
// size probe.
errorcode CDownloadTaskManager::loadDownloadTask() {
  if (taskInfoExists()) {
    readTaskInfo();
    if (verifyTasks() == errorcode::Success) {
      // The last task is marked first, the ranges are fitted to the local file (which may reopen
      // completed tasks), and only then are the totals counted.
      markLastTask();
      fitTasksToLocalFile();
      recount();
      QLOG << " Load tasks from file success!";
      return errorcode::Success;
    }
    QLOG << " taskinfo file error";
    resetTasks();
  }
  return generateDownloadTask();
}

// With size = 2.5 × kTaskSize, there are two tasks: [0, kTaskSize-1] and [kTaskSize, size]. The
// last range ends at size itself, which is what verifyTasks expects. A size below kTaskSize still
// gets one task, [0, size].
errorcode CDownloadTaskManager::generateDownloadTask() {
  int64_t size = getContentLength();
  if (size <= 0) {
    QLOG << " [Error]: " << "Get ContentLength Fail";
    return errorcode::GetContentLengthFail;
  }
  // The task count is a 32-bit number in the task-info file.
  if (size / kTaskSize > std::numeric_limits<int32_t>::max()) {
    QLOG << " [Error]: " << "Size " << size << " needs more tasks than a task list holds";
    return errorcode::GetContentLengthFail;
  }
  contentLength_ = size;
  tasksCount_ = static_cast<int32_t>(std::max<int64_t>(size / kTaskSize, 1));
  for (int32_t i = 1; i <= tasksCount_; ++i) {
    auto task = std::make_unique<DownloadTask>();
    task->TaskId = i;
    task->StartPos = (i - 1) * kTaskSize;
    task->DownloadedPos = task->StartPos;
    task->EndPos = i == tasksCount_ ? size : i * kTaskSize - 1;
    task->RemotePath = remotePath_;
    task->LocalPath = localPath_;
    addTask(std::move(task));
  }
  markLastTask();
  recount();
  return errorcode::Success;
}

int64_t CDownloadTaskManager::getContentLength() {
  CLibcurlTool tool(settings_, connections_);
  std::string block;
  int redirects = 0;
  for (;;) {
    block.clear();
    tool.httpRequest(remotePath_, true, block, kProbeCapacity);
    size_t location = block.find("Location:");
    if (location == std::string::npos) break;
    if (redirects++ >= settings_.maxRedirects) {
      QLOG << " [Error]: " << "Too many redirects: " << settings_.maxRedirects;
      block.clear();
      break;
    }
    // 9 is the length of "Location:".
    size_t from = location + 9;
    while (from < block.size() && block[from] == ' ') ++from;
    // Without a line end, npos makes substr take the rest of the block.
    size_t end = block.find_first_of("\r\n", from);
    remotePath_ = resolveReference(remotePath_, block.substr(from, end - from));
  }
  // Records the final status and address, whether or not a size comes out.
  probe_ = ProbeAnswer{tool.responseCode(), remotePath_};
  AnswerHead head = parseAnswerHead(block);
  // An error page has a length too; only a success answer describes the file.
  int64_t size = 0;
  // Status 0 logs nothing. A negative size from the headers counts as 0.
  if (probe_.status >= 200 && probe_.status < 300) {
    size = std::max<int64_t>(sizeFromHeaders(block), 0);
  } else if (probe_.status != 0) {
    QLOG << " [Error]: " << "HTTP " << probe_.status << " from " << remotePath_;
  }
  // Stored even when the size is 0.
  remote_ = RemoteFile{size, head.etag, head.lastModified};
  QLOG << " Get Contentlength = " << size;
  return size;
}

// Checks that the file can be opened for reading; opening is the only test.
bool CDownloadTaskManager::taskInfoExists() const {
  std::FILE* file = std::fopen(taskInfoPath_.c_str(), "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}

// A missing or unparsable file has no root and changes nothing. Tasks are appended to the existing
// list. TasksCount is stored but never compared with the list. Always returns 1.
int CDownloadTaskManager::readTaskInfo() {
  tinyxml2::XMLDocument document;
  document.LoadFile(taskInfoPath_.c_str());
  const tinyxml2::XMLElement* root = document.RootElement();
  if (!root) return 1;
  for (auto* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
    std::string name = child->Name();
    if (name == "TasksCount") {
      readNumber(child, tasksCount_);
    } else if (name == "ContentLength") {
      readNumber(child, contentLength_);
    } else if (name == "DownloadTime") {
      readNumber(child, downloadTime_);
    } else if (name == "Task") {
      addTask(readTask(child));
    }
  }
  return 1;
}

// Always returns 1, whether or not the file was written. RequestTimes is saved even though
// readTask sets it back to 0.
int CDownloadTaskManager::saveTaskInfo() {
  tinyxml2::XMLPrinter printer;
  printer.OpenElement("TaskInfo");
  pushNumber(printer, "TasksCount", tasksCount_);
  pushNumber(printer, "ContentLength", contentLength_);
  pushNumber(printer, "DownloadTime", downloadTime_);
  for (size_t i = 0; i < allTasks_.size(); ++i) {
    const DownloadTask& task = *this->task(i);
    printer.OpenElement("Task");
    pushNumber(printer, "StartPos", task.StartPos);
    pushNumber(printer, "EndPos", task.EndPos);
    pushNumber(printer, "DownloadedPos", task.DownloadedPos);
    pushText(printer, "RemotePath", task.RemotePath);
    pushText(printer, "LocalPath", task.LocalPath);
    pushNumber(printer, "TaskStatus", task.TaskStatus);
    pushNumber(printer, "TaskId", task.TaskId);
    pushNumber(printer, "RequestTimes", task.RequestTimes);
    printer.CloseElement();
  }
  printer.CloseElement();

  // Written beside and renamed over the old file, so a process killed mid-write leaves the
  // previous file whole instead of a truncated one that would throw the progress away.
  std::string staging = taskInfoPath_ + ".tmp";
  std::FILE* file = std::fopen(staging.c_str(), "wb");
  if (!file) return 1;
  // CStrSize counts the terminating NUL, which is not written.
  size_t length = static_cast<size_t>(printer.CStrSize() - 1);
  bool written = std::fwrite(printer.CStr(), 1, length, file) == length;
  written = std::fclose(file) == 0 && written;
  // The error_code overloads keep a failed rename or remove from throwing. A failed rename leaves
  // the staging file and the old file as they were.
  std::error_code ignored;
  if (written) {
    std::filesystem::rename(staging, taskInfoPath_, ignored);
  } else {
    std::filesystem::remove(staging, ignored);
  }
  return 1;
}

// Probes the server first, which also rewrites remotePath_, probe_ and remote_. The lengths must
// match. Each task must then start at (TaskId-1) × kTaskSize and directly after the one before it.
// For tasks [0, K-1] and [K, L] with length L, expected ends at L+1 and the check passes. An empty
// list leaves expected at 0, and -1 never equals the probed length, so it fails.
errorcode CDownloadTaskManager::verifyTasks() {
  if (getContentLength() != contentLength_) return errorcode::ContentLengthChanged;
  int64_t expected = 0;
  for (size_t i = 0; i < allTasks_.size(); ++i) {
    const DownloadTask& task = *this->task(i);
    if (task.StartPos != (static_cast<int64_t>(task.TaskId) - 1) * kTaskSize) return errorcode::TaskListBroken;
    if (task.StartPos != expected) return errorcode::TaskListBroken;
    // A position outside its range, or a range called complete that is not, cannot come
    // from a run of ours and would never finish or leave a hole.
    int64_t position = task.DownloadedPos;
    if (position < task.StartPos || position > task.EndPos) return errorcode::TaskListBroken;
    if (task.TaskStatus == Task::Completed && position != task.EndPos) return errorcode::TaskListBroken;
    // No range ends past the file (the last one ends at its length), and an end read from
    // the file may be the largest number: the step to the next start must not wrap.
    if (task.EndPos > contentLength_ || task.EndPos == std::numeric_limits<int64_t>::max()) {
      return errorcode::TaskListBroken;
    }
    expected = task.EndPos + 1;
  }
  return expected - 1 == contentLength_ ? errorcode::Success : errorcode::TaskListBroken;
}

// Passes popTasksWhere a test for pairs. It accepts the pair only when the candidate's TaskId is
// one below the next task's, the next task has not moved past its start, and the candidate has
// written nothing.
std::vector<DownloadTask*> CDownloadTaskManager::popRun(const std::function<bool(const Task&)>& mayGo,
                                                        size_t maxTasks) {
  auto adjacent = [](const Task& first, const Task& before) {
    const auto& next = static_cast<const DownloadTask&>(first);
    const auto& candidate = static_cast<const DownloadTask&>(before);
    return candidate.TaskId == next.TaskId - 1 && next.DownloadedPos == next.StartPos && !candidate.written();
  };
  std::vector<DownloadTask*> run;
  for (Task* task : popTasksWhere(mayGo, adjacent, maxTasks)) run.push_back(static_cast<DownloadTask*>(task));
  return run;
}

// A task handed out has had its bytes removed from settledBytes_, so adding the active tasks'
// bytes counts each task exactly once.
int64_t CDownloadTaskManager::downloadedSize() const {
  int64_t total = settledBytes_;
  for (Task* active : activeTasks_) total += static_cast<DownloadTask*>(active)->downloadedBytes();
  return total;
}

// Summed as int64, then narrowed to int32.
int32_t CDownloadTaskManager::totalRequestTimes() const {
  int64_t total = settledRequests_;
  for (Task* active : activeTasks_) total += static_cast<DownloadTask*>(active)->RequestTimes;
  return static_cast<int32_t>(total);
}

// Removes the task's share from the settled totals as it goes into the active set.
void CDownloadTaskManager::taskTaken(Task& taken) {
  auto& task = static_cast<DownloadTask&>(taken);
  settledBytes_ -= task.downloadedBytes();
  settledRequests_ -= task.RequestTimes;
  if (task.written()) --writtenWaiting_;
}

// Adds the share back. The task counts as waiting with written bytes only when it is unfinished.
void CDownloadTaskManager::taskReturned(Task& returned) {
  auto& task = static_cast<DownloadTask&>(returned);
  settledBytes_ += task.downloadedBytes();
  settledRequests_ += task.RequestTimes;
  if (task.TaskStatus != Task::Completed && task.written()) ++writtenWaiting_;
}

// Counts over all tasks, then subtracts the active ones. This gives the same totals that taskTaken
// and taskReturned keep.
void CDownloadTaskManager::recount() {
  settledBytes_ = 0;
  settledRequests_ = 0;
  writtenWaiting_ = 0;
  for (size_t i = 0; i < allTasks_.size(); ++i) {
    const DownloadTask& task = *this->task(i);
    settledBytes_ += task.downloadedBytes();
    settledRequests_ += task.RequestTimes;
    if (task.TaskStatus != Task::Completed && task.written()) ++writtenWaiting_;
  }
  // The handed-out tasks are added when asked, and none of them waits.
  for (Task* active : activeTasks_) {
    const auto& task = static_cast<const DownloadTask&>(*active);
    settledBytes_ -= task.downloadedBytes();
    settledRequests_ -= task.RequestTimes;
    if (task.TaskStatus != Task::Completed && task.written()) --writtenWaiting_;
  }
}

// pendingCount() minus the tasks that already hold written bytes.
size_t CDownloadTaskManager::tasksWaitingForBytes() const {
  return pendingCount() - static_cast<size_t>(writtenWaiting_);
}

// Only running active tasks count, each with writeLimit() minus its DownloadedPos.
int64_t CDownloadTaskManager::bytesLeftInFlight() const {
  int64_t left = 0;
  for (Task* active : activeTasks_) {
    const auto& task = static_cast<const DownloadTask&>(*active);
    if (task.TaskStatus == Task::Running) left += task.writeLimit() - task.DownloadedPos;
  }
  return left;
}

// A negative file size counts as 0. Positions only move back, never forward. A completed task that
// moves back becomes New again, is added to the pending tasks and is no longer counted as
// completed.
void CDownloadTaskManager::fitTasksToLocalFile() {
  int64_t onDisk = std::max<int64_t>(platform::fileSize(localPath_), 0);
  int reset = 0;
  for (size_t i = 0; i < allTasks_.size(); ++i) {
    DownloadTask& task = *this->task(i);
    int64_t there = task.publishedPosition(onDisk);
    if (task.DownloadedPos <= there) continue;
    task.DownloadedPos = there;
    if (task.TaskStatus == Task::Completed) {
      task.TaskStatus = Task::New;
      --completedCount_;
      addPendingTask(&task);
    }
    ++reset;
  }
  if (reset > 0) {
    QLOG << " Local file holds " << onDisk << " bytes, less than the task-info file records: "
         << reset << " tasks go on from there";
  }
}

// Adds to the running total, which saveTaskInfo persists, and returns the new total.
int64_t CDownloadTaskManager::addDownloadTime(int64_t milliseconds) {
  downloadTime_ += milliseconds;
  return downloadTime_;
}

// Drops every task, and the sizes and totals read or derived with them, before
// generateDownloadTask starts over.
void CDownloadTaskManager::resetTasks() {
  clearTasks();
  contentLength_ = 0;
  downloadTime_ = 0;
  settledBytes_ = 0;
  settledRequests_ = 0;
}

// Flags the last task in list order. Flags already set on earlier tasks stay set.
void CDownloadTaskManager::markLastTask() {
  if (!allTasks_.empty()) task(allTasks_.size() - 1)->LastTask = true;
}

}  // namespace qm
