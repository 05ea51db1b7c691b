#include "CTaskManager.h"

#include <algorithm>

namespace qm {

Task* CTaskManager::popTask() {
  if (pendingTasks.empty()) return nullptr;
  Task* task = pendingTasks.back();
  pendingTasks.pop_back();
  task->TaskStatus = Task::Running;
  activeTasks.push_back(task);
  return task;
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
    addActiveTask(raw);
  } else {
    addPendingTask(raw);
  }
}

void CTaskManager::requeueTasks() {
  auto waiting = [](Task* task) {
    int32_t status = task->TaskStatus;
    return status == Task::New || status == Task::Attempted;
  };
  size_t kept = 0;
  for (Task* task : activeTasks) {
    if (waiting(task)) {
      pendingTasks.push_back(task);
    } else {
      activeTasks[kept++] = task;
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
  return std::all_of(allTasks.begin(), allTasks.end(),
                     [](const auto& task) { return task->TaskStatus == Task::Completed; });
}

void CTaskManager::clearTasks() {
  activeTasks.clear();
  pendingTasks.clear();
  allTasks.clear();
  TasksCount = 0;
}

}  // namespace qm
