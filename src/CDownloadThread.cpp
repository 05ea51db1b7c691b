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

int CDownloadThread::assignStream(DownloadTask* task) {
  stream_ = true;
  return assignTask(task);
}

int CDownloadThread::run() {
  DownloadTask* task = currentTask();
  if (!task) return 1;
  bool stream = stream_.exchange(false);
  if (!stream && task->DownloadedPos == task->EndPos) {
    task->LastOutcome = RequestOutcome::None;
    task->TaskStatus = Task::Completed;
    return 1;
  }
  CLibcurlTool tool(settings_, context_.connections);
  if (stream) {
    tool.httpStreamContent(task->RemotePath, *this);
  } else {
    tool.httpDownloadContent(task->RemotePath, task->DownloadedPos, task->EndPos, *this);
  }
  task->LastOutcome = tool.lastOutcome();
  task->RequestTimes += 1;
  task->TaskStatus = Task::Attempted;
  return 1;
}

}  // namespace qm
