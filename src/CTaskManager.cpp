/*
 * Hands out and takes back the tasks it owns in allTasks_. popTasksWhere takes a run from the end
 * of the pending list and moves it to the active list. requeueTasks later counts the active tasks
 * that are no longer Running as done, or returns them to the pending end. Completed tasks are only
 * counted, so allTasksCompleted adds completedCount_ to the completed tasks still active.
 */
#include "CTaskManager.h"

#include <algorithm>

namespace qm {

Task* CTaskManager::popTask() {
  return popTaskWhere([](const Task&) { return true; });
}

Task* CTaskManager::popTaskWhere(const std::function<bool(const Task&)>& mayGo) {
  std::vector<Task*> taken = popTasksWhere(mayGo, nullptr, 1);
  return taken.empty() ? nullptr : taken.front();
}

std::vector<Task*> CTaskManager::popTasksWhere(const std::function<bool(const Task&)>& mayGo,
                                               const std::function<bool(const Task&, const Task&)>& joins,
                                               size_t maxTasks) {
  size_t end = pendingTasks_.size();
  while (end > 0 && !mayGo(*pendingTasks_[end - 1])) --end;
  if (end == 0) return {};
  // Example: pending is [A,B,C,D], D may not go, joins(C,B) and mayGo(B) hold, and maxTasks is 2.
  // begin moves from C to B, so [B,C] is taken and D stays pending.
  size_t begin = end - 1;
  while (end - begin < maxTasks && begin > 0 && joins(*pendingTasks_[begin], *pendingTasks_[begin - 1]) &&
         mayGo(*pendingTasks_[begin - 1])) {
    --begin;
  }
  std::vector<Task*> taken(pendingTasks_.begin() + static_cast<std::ptrdiff_t>(begin),
                           pendingTasks_.begin() + static_cast<std::ptrdiff_t>(end));
  pendingTasks_.erase(pendingTasks_.begin() + static_cast<std::ptrdiff_t>(begin),
                     pendingTasks_.begin() + static_cast<std::ptrdiff_t>(end));
  // Each taken task is marked Running before taskTaken sees it.
  for (Task* task : taken) {
    task->TaskStatus = Task::Running;
    addActiveTask(task);
    taskTaken(*task);
  }
  return taken;
}

int CTaskManager::addPendingTask(Task* task) {
  if (!task) return 0;
  pendingTasks_.push_back(task);
  return 1;
}

int CTaskManager::addActiveTask(Task* task) {
  if (!task) return 0;
  activeTasks_.push_back(task);
  return 1;
}

void CTaskManager::addTask(std::unique_ptr<Task> task) {
  Task* raw = task.get();
  allTasks_.push_back(std::move(task));
  // A task that arrives Completed never enters the pending list.
  if (raw->TaskStatus == Task::Completed) {
    ++completedCount_;
  } else {
    addPendingTask(raw);
  }
}

void CTaskManager::requeueTasks(std::vector<Task*>* returned) {
  size_t kept = 0;
  for (Task* task : activeTasks_) {
    int32_t status = task->TaskStatus;
    if (status == Task::Running) {
      // Running tasks are compacted to the front in place; kept never passes the read position.
      activeTasks_[kept++] = task;
      continue;
    }
    taskReturned(*task);
    if (status == Task::Completed) {
      ++completedCount_;
    } else {
      // Appended at the end, so the next pop takes the returned tasks first.
      pendingTasks_.push_back(task);
      if (returned) returned->push_back(task);
    }
  }
  activeTasks_.resize(kept);
}

bool CTaskManager::hasUnfinishedTasks() const {
  if (!pendingTasks_.empty()) return true;
  // A Running task counts as unfinished.
  return std::any_of(activeTasks_.begin(), activeTasks_.end(),
                     [](Task* task) { return task->TaskStatus != Task::Completed; });
}

bool CTaskManager::allTasksCompleted() const {
  size_t completed = completedCount_;
  for (Task* task : activeTasks_) completed += task->TaskStatus == Task::Completed ? 1 : 0;
  return completed == allTasks_.size();
}

void CTaskManager::clearTasks() {
  activeTasks_.clear();
  pendingTasks_.clear();
  allTasks_.clear();
  completedCount_ = 0;
  tasksCount_ = 0;
}

}  // namespace qm
