/*
 * Serves one worker wake-up: assignRun or assignStream records what to fetch and hands over the
 * first task, then run() makes one request through CLibcurlTool and leaves an outcome and the
 * Attempted status on every task it covered.
 */
#include "CDownloadThread.h"

#include "CLibcurlTool.h"
#include "DownloadTask.h"

namespace qm {

CDownloadThread::CDownloadThread(Doorbell& finished, const DownloadContext& context,
                                 const DownloadSettings& settings)
    : CThread(finished), context_(context), settings_(settings) {}

CDownloadThread::~CDownloadThread() {
  // run() belongs to this class: the thread must be gone before this part is.
  requestExit();
  join();
}

int CDownloadThread::assignRun(std::vector<DownloadTask*> run) {
  DownloadTask* first = run.front();
  // The run is stored before assignTask so the wake-up that follows finds it beside the task.
  run_ = std::move(run);
  return assignTask(first);
}

int CDownloadThread::assignStream(DownloadTask* task) {
  stream_ = true;
  return assignTask(task);
}

int CDownloadThread::run() {
  DownloadTask* task = currentTask();
  if (!task) return 1;
  // Both are reset here so a later wake-up streams only when asked again and never reuses an old
  // run.
  bool stream = stream_.exchange(false);
  std::vector<DownloadTask*> run = std::move(run_);
  run_.clear();
  if (run.empty()) run.push_back(task);
  if (!stream && run.size() == 1 && task->written()) {
    task->LastOutcome = RequestOutcome::None;
    task->TaskStatus = Task::Completed;
    return 1;
  }
  CLibcurlTool tool(settings_, context_.connections);
  if (stream) {
    tool.httpStreamContent(task->RemotePath, *task, *this);
    run.resize(1);
  } else {
    tool.httpDownloadContent(task->RemotePath, run, *this);
  }
  task->RequestTimes += 1;
  size_t passed = stream ? 0 : tool.tasksPassed();
  for (size_t i = 0; i < run.size(); ++i) {
    DownloadTask& each = *run[i];
    // With three tasks and passed 1, the first ended with progress, the second ends as the request
    // did and the third gets None.
    each.LastOutcome = i < passed    ? RequestOutcome::Progressed
                       : i == passed ? tool.lastOutcome()
                                     : RequestOutcome::None;
    each.TaskStatus = Task::Attempted;
  }
  return 1;
}

}  // namespace qm
