// The engine's result type and the task lists from which a downloader hands work to its
// workers. The base manager knows a task only by its status and id.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qm {

// Result of the engine's set-up operations; no other values are produced.
enum class errorcode : int {
  Success = 1,
  ContentLengthChanged = 2,
  TaskListBroken = 3,
  GetContentLengthFail = 6,
  OpenLocalFileFail = 7,
};

// The common first part of every task. The status is written by a worker while the
// control thread reads it, hence atomic.
struct Task {
  enum Status : int32_t { New = 0, Completed = 1, Attempted = 2, Running = 3 };

  virtual ~Task() = default;

  std::atomic<int32_t> TaskStatus{New};
  int32_t TaskId = 0;
};

// Every operation costs in proportion to the tasks in flight (a few), not to the tasks
// of the file: completed tasks are only counted, and only handed-out tasks are walked.
class CTaskManager {
 public:
  CTaskManager() = default;
  CTaskManager(const CTaskManager&) = delete;
  CTaskManager& operator=(const CTaskManager&) = delete;
  virtual ~CTaskManager() = default;

  // Takes the last pending task, marks it Running and moves it to the active list;
  // null when nothing is pending.
  virtual Task* popTask();
  // 0 for no task, else 1.
  virtual int addPendingTask(Task* task);
  virtual int addActiveTask(Task* task);

  // Takes ownership; completed tasks are counted as done, all others wait.
  void addTask(std::unique_ptr<Task> task);
  // Like popTask, but takes the last pending task that may go (scanning from the end).
  Task* popTaskWhere(const std::function<bool(const Task&)>& mayGo);
  // Moves every active task that is New or Attempted to the end of the pending list and
  // counts the Completed ones as done; the ones moved back are appended to returned.
  void requeueTasks(std::vector<Task*>* returned = nullptr);
  // Like popTaskWhere, and with the task the pending tasks right before it in the list
  // while joins(the first one taken so far, the one before it) and mayGo accept them, up
  // to maxTasks in all. In list order; empty when nothing may go.
  std::vector<Task*> popTasksWhere(const std::function<bool(const Task&)>& mayGo,
                                   const std::function<bool(const Task&, const Task&)>& joins,
                                   size_t maxTasks);
  bool hasPendingTasks() const { return !pendingTasks_.empty(); }
  size_t pendingCount() const { return pendingTasks_.size(); }
  bool hasUnfinishedTasks() const;
  bool allTasksCompleted() const;
  void clearTasks();

  int32_t tasksCount() const { return tasksCount_; }
  size_t taskListSize() const { return allTasks_.size(); }

 protected:
  // A task goes to a worker, and comes back from one (finished or not).
  virtual void taskTaken(Task&) {}
  virtual void taskReturned(Task&) {}

  std::vector<std::unique_ptr<Task>> allTasks_;  // creation (or file) order; owns
  int32_t tasksCount_ = 0;
  std::vector<Task*> activeTasks_;  // handed out and not yet requeued
  std::vector<Task*> pendingTasks_;
  size_t completedCount_ = 0;      // completed tasks no longer in activeTasks_
};

}  // namespace qm
