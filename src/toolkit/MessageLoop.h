// The UI thread's main loops: the message loop the process runs until the quit message,
// and the nested loops of modal windows. Only the UI thread runs loops.
//
// The quit message ends every loop, the nested ones first: a modal window open when the
// process is told to quit gives up with the result 0, as when the system closes it.
#pragma once

#include <functional>

namespace qm::ui {

// Runs the main loop until postQuitMessage() is handled. Work posted through the
// dispatcher, timers and window events all run inside it.
void runMessageLoop();
// Queues the quit message behind what is already posted; from any thread.
void postQuitMessage();
// From now on SIGTERM, SIGINT and SIGHUP post the quit message instead of killing the
// process: a logout or Ctrl+C in the console ends the loops as closing the window does.
void quitOnStopSignals();

// One modal run: a nested main loop that lasts until end(). While it runs, the owner
// takes no input; it is given its input back as soon as the run ends, before the modal
// window goes away, so that it and not some other window gets the focus.
class ModalLoop {
 public:
  // Turns the owner's input off (false) and on again (true); may be empty (no owner).
  using EnableOwner = std::function<void(bool enabled)>;

  ModalLoop() = default;
  ModalLoop(const ModalLoop&) = delete;
  ModalLoop& operator=(const ModalLoop&) = delete;

  // Returns the code given to end(), at once when end() came first, 0 when the quit
  // message ended the run.
  int run(const EnableOwner& enableOwner);
  // Ends the run with `result`; later calls change nothing. Call it on the UI thread.
  void end(int result);
  bool isRunning() const { return running_; }

 private:
  void finish(int result);

  bool running_ = false;
  bool ended_ = false;
  int result_ = 0;
  void* loop_ = nullptr;   // the GMainLoop while running
  EnableOwner enableOwner_;
};

}  // namespace qm::ui
