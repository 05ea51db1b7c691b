#include "toolkit/MessageLoop.h"

#include <glib-unix.h>
#include <glib.h>

#include <algorithm>
#include <vector>

#include "platform/StopSignals.h"
#include "toolkit/UIDispatcher.h"

namespace qm::ui {

namespace {

// What the UI thread is running, innermost last, and whether the quit message came.
struct LoopStack {
  std::vector<GMainLoop*> loops;
  bool quitting = false;
};

LoopStack& loopStack() {
  static LoopStack stack;
  return stack;
}

// Runs `loop` nested in whatever runs now, unless the quit message came already.
void runNested(GMainLoop* loop) {
  LoopStack& stack = loopStack();
  if (stack.quitting) return;
  stack.loops.push_back(loop);
  g_main_loop_run(loop);
  stack.loops.erase(std::find(stack.loops.begin(), stack.loops.end(), loop));
  // The quit message is used up once the outermost loop has ended.
  if (stack.loops.empty()) stack.quitting = false;
}

}  // namespace

void runMessageLoop() {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  runNested(loop);
  g_main_loop_unref(loop);
}

void postQuitMessage() {
  UIDispatcher::main().post([] {
    LoopStack& stack = loopStack();
    stack.quitting = true;
    for (GMainLoop* loop : stack.loops) g_main_loop_quit(loop);
  });
}

void quitOnStopSignals() {
  for (int signalNumber : platform::sessionEndSignals()) {
    g_unix_signal_add(signalNumber, [](gpointer) -> gboolean {
      postQuitMessage();
      return G_SOURCE_CONTINUE;
    }, nullptr);
  }
}

int ModalLoop::run(const EnableOwner& enableOwner) {
  if (ended_ || running_) return result_;
  enableOwner_ = enableOwner;
  if (enableOwner_) enableOwner_(false);
  running_ = true;
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  loop_ = loop;
  runNested(loop);
  loop_ = nullptr;
  g_main_loop_unref(loop);
  running_ = false;
  // Ended by the quit message rather than by end().
  if (!ended_) finish(0);
  return result_;
}

void ModalLoop::end(int result) {
  if (ended_) return;
  finish(result);
  if (loop_) g_main_loop_quit(static_cast<GMainLoop*>(loop_));
}

void ModalLoop::finish(int result) {
  ended_ = true;
  result_ = result;
  if (enableOwner_) enableOwner_(true);
  enableOwner_ = nullptr;
}

}  // namespace qm::ui
