// The UI thread's queue: other threads hand functions to the thread that runs the GTK
// main loop, which runs them one after the other in the order they were handed in.
// Nothing is dropped or merged, so a progress value followed by a page change arrives as
// exactly that pair. Controls and windows are only touched on the UI thread; every other
// thread reaches them through here.
//
// The queue is a GLib source of the default main context that may recurse: a function
// that runs a nested main loop (a modal window) does not stop the queue, the functions
// behind it run inside that nested loop, still in order.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace qm::ui {

class DispatchQueue;

class UIDispatcher {
 public:
  // Attaches to the default main context; the constructing thread is the UI thread.
  UIDispatcher();
  // Functions still queued are dropped (the loop is gone); threads waiting in send()
  // are released with no result.
  ~UIDispatcher();
  UIDispatcher(const UIDispatcher&) = delete;
  UIDispatcher& operator=(const UIDispatcher&) = delete;

  // The process's dispatcher, made on first use; the thread that first asks (the start
  // of the process, creating the first window) becomes the UI thread.
  static UIDispatcher& main();

  bool isUIThread() const;
  // Tasks queued and not yet started.
  std::size_t pending() const;

  // Queues `task` to run on the UI thread; callable from any thread, the UI thread
  // included (the task then runs on a later turn of the loop, never inside post()).
  void post(std::function<void()> task);

  // Runs `task` on the UI thread and returns its result. On the UI thread it runs at
  // once; elsewhere the caller waits until the UI thread has run it. Empty when the
  // dispatcher went away before the task ran.
  template <class Task, class Result = std::invoke_result_t<Task&>>
  std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> send(Task task);

 private:
  std::unique_ptr<DispatchQueue> queue_;
};

template <class Task, class Result>
std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>> UIDispatcher::send(Task task) {
  using Answer = std::conditional_t<std::is_void_v<Result>, bool, std::optional<Result>>;
  if (isUIThread()) {
    if constexpr (std::is_void_v<Result>) {
      task();
      return true;
    } else {
      return Answer(task());
    }
  }
  // A dropped task breaks its promise, which releases the waiting thread.
  auto job = std::make_shared<std::packaged_task<Result()>>(std::move(task));
  std::future<Result> result = job->get_future();
  post([job = std::move(job)] { (*job)(); });
  try {
    if constexpr (std::is_void_v<Result>) {
      result.get();
      return true;
    } else {
      return Answer(result.get());
    }
  } catch (const std::future_error&) {
    return Answer{};
  }
}

}  // namespace qm::ui
