#include "CDownloadThread.h"

#include "CDownloadTaskManager.h"
#include "CLibcurlTool.h"

namespace qm {

CDownloadThread::CDownloadThread(std::timed_mutex& sharedLock, std::FILE* sharedFile,
                                 const DownloadTimings& timings)
    : CThread(sharedLock), sharedFile_(sharedFile), timings_(timings) {}

CDownloadThread::~CDownloadThread() {
  // run() belongs to this class: the thread must be gone before this part is.
  requestExit();
  join();
}

int CDownloadThread::run() {
  DownloadTask* task = currentTask();
  if (!task) return 1;
  if (task->DownloadedPos == task->EndPos) {
    task->TaskStatus = Task::Completed;
    return 1;
  }
  CLibcurlTool tool(timings_);
  tool.httpDownloadContent(task->RemotePath, task->DownloadedPos, task->EndPos, *this);
  task->RequestTimes += 1;
  task->TaskStatus = Task::Attempted;
  return 1;
}

}  // namespace qm
