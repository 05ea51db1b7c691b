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
  size_t end = pendingTasks.size();
  while (end > 0 && !mayGo(*pendingTasks[end - 1])) --end;
  if (end == 0) return {};
  size_t begin = end - 1;
  while (end - begin < maxTasks && begin > 0 && joins(*pendingTasks[begin], *pendingTasks[begin - 1]) &&
         mayGo(*pendingTasks[begin - 1])) {
    --begin;
  }
  std::vector<Task*> taken(pendingTasks.begin() + static_cast<std::ptrdiff_t>(begin),
                           pendingTasks.begin() + static_cast<std::ptrdiff_t>(end));
  pendingTasks.erase(pendingTasks.begin() + static_cast<std::ptrdiff_t>(begin),
                     pendingTasks.begin() + static_cast<std::ptrdiff_t>(end));
  for (Task* task : taken) {
    task->TaskStatus = Task::Running;
    addActiveTask(task);
    taskTaken(*task);
  }
  return taken;
}

int CTaskManager::addPendingTask(Task* task) {
  if (!task) return 0;
  pendingTasks.push_back(task);
  return 1;
}

int CTaskManager::addActiveTask(Task* task) {
  if (!task) return 0;
  activeTasks.push_back(task);
  return 1;
}

void CTaskManager::addTask(std::unique_ptr<Task> task) {
  Task* raw = task.get();
  allTasks.push_back(std::move(task));
  if (raw->TaskStatus == Task::Completed) {
    ++completedCount_;
  } else {
    addPendingTask(raw);
  }
}

void CTaskManager::requeueTasks(std::vector<Task*>* returned) {
  size_t kept = 0;
  for (Task* task : activeTasks) {
    int32_t status = task->TaskStatus;
    if (status == Task::Running) {
      activeTasks[kept++] = task;
      continue;
    }
    taskReturned(*task);
    if (status == Task::Completed) {
      ++completedCount_;
    } else {
      pendingTasks.push_back(task);
      if (returned) returned->push_back(task);
    }
  }
  activeTasks.resize(kept);
}

bool CTaskManager::hasUnfinishedTasks() const {
  if (!pendingTasks.empty()) return true;
  return std::any_of(activeTasks.begin(), activeTasks.end(),
                     [](Task* task) { return task->TaskStatus != Task::Completed; });
}

bool CTaskManager::allTasksCompleted() const {
  size_t completed = completedCount_;
  for (Task* task : activeTasks) completed += task->TaskStatus == Task::Completed ? 1 : 0;
  return completed == allTasks.size();
}

void CTaskManager::clearTasks() {
  activeTasks.clear();
  pendingTasks.clear();
  allTasks.clear();
  completedCount_ = 0;
  TasksCount = 0;
}

}  // namespace qm
