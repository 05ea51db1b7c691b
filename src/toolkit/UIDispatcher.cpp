#include "toolkit/UIDispatcher.h"

#include <glib.h>

#include <deque>
#include <mutex>
#include <thread>

namespace qm::ui {

class DispatchQueue {
 public:
  std::thread::id uiThread = std::this_thread::get_id();
  std::mutex lock;
  std::deque<std::function<void()>> tasks;
  GSource* source = nullptr;

  bool hasTasks() {
    std::lock_guard guard(lock);
    return !tasks.empty();
  }

  // Takes the oldest task, or an empty function when there is none.
  std::function<void()> take() {
    std::lock_guard guard(lock);
    if (tasks.empty()) return {};
    std::function<void()> task = std::move(tasks.front());
    tasks.pop_front();
    return task;
  }

  std::size_t size() {
    std::lock_guard guard(lock);
    return tasks.size();
  }
};

// GLib allocates the source; it carries a pointer to its queue.
struct QueueSource {
  GSource base;
  DispatchQueue* queue;
};

namespace {

DispatchQueue* queueOf(GSource* source) { return reinterpret_cast<QueueSource*>(source)->queue; }

gboolean prepareSource(GSource* source, gint* timeout) {
  *timeout = -1;
  return queueOf(source)->hasTasks();
}

gboolean checkSource(GSource* source) { return queueOf(source)->hasTasks(); }

gboolean dispatchSource(GSource* source, GSourceFunc, gpointer) {
  DispatchQueue* queue = queueOf(source);
  // Only what was queued when this turn began: a flood from another thread must not
  // keep the loop from drawing. Each task is taken just before it runs, so a nested
  // loop started by one task goes on with the next in order.
  for (std::size_t n = queue->size(); n > 0; --n) {
    std::function<void()> task = queue->take();
    if (!task) break;
    task();
  }
  return G_SOURCE_CONTINUE;
}

GSourceFuncs sourceFuncs = {prepareSource, checkSource, dispatchSource, nullptr, nullptr, nullptr};

}  // namespace

UIDispatcher::UIDispatcher() : queue_(std::make_unique<DispatchQueue>()) {
  GSource* source = g_source_new(&sourceFuncs, sizeof(QueueSource));
  reinterpret_cast<QueueSource*>(source)->queue = queue_.get();
  g_source_set_can_recurse(source, TRUE);
  g_source_set_name(source, "ui-dispatcher");
  g_source_attach(source, nullptr);
  queue_->source = source;
}

UIDispatcher::~UIDispatcher() {
  // Dropping the tasks breaks the promises of waiting senders, which lets them go.
  std::deque<std::function<void()>> dropped;
  std::lock_guard guard(queue_->lock);
  dropped.swap(queue_->tasks);
  g_source_destroy(queue_->source);
  g_source_unref(queue_->source);
}

UIDispatcher& UIDispatcher::main() {
  static UIDispatcher* dispatcher = new UIDispatcher();  // lives as long as the process
  return *dispatcher;
}

bool UIDispatcher::isUIThread() const { return std::this_thread::get_id() == queue_->uiThread; }

std::size_t UIDispatcher::pending() const { return queue_->size(); }

void UIDispatcher::post(std::function<void()> task) {
  if (!task) return;
  std::lock_guard guard(queue_->lock);
  queue_->tasks.push_back(std::move(task));
  // Under the lock: the dispatcher cannot go away between the push and the wake-up.
  g_main_context_wakeup(g_source_get_context(queue_->source));
}

}  // namespace qm::ui
