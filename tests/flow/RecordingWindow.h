// A main window for the flow's tests: it keeps the fields, answers control texts from a
// map and records every change in the order it was applied, with the thread that applied
// it.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Common/InstallWindow.h"

namespace qm::test {

class RecordingWindow : public IInstallMainWindow {
 public:
  // What a box does when shown: by default it is closed with the system close command,
  // which has no consequence, so the worker goes on.
  std::function<void(MessageBoxKind)> onMessageBox;

  int32_t language = 0;
  std::string templateText = "%0.f%%";
  std::string productFolder = "Quillmarsh Kestrelio";
  std::string folder;
  int32_t closePrompt = kCloseAsksCancel;
  // Texts of controls the window has; a name absent here is a control it has not.
  std::map<std::string, std::string> texts;

  int32_t languageIndex() const override { return language; }
  std::string progressTemplate() const override { return templateText; }
  std::string productFolderName() const override { return productFolder; }
  std::string installFolder() const override {
    std::lock_guard<std::mutex> guard(mutex_);
    return folder;
  }
  void setInstallFolder(const std::string& value) override {
    record("field installFolder=" + value);
    std::lock_guard<std::mutex> guard(mutex_);
    folder = value;
  }
  void setClosePromptKind(int32_t kind) override {
    record("field closePromptKind=" + std::to_string(kind));
    closePrompt = kind;
  }
  void setControlText(const std::string& name, const std::string& text) override {
    record("text " + name + "=" + text);
    std::lock_guard<std::mutex> guard(mutex_);
    texts[name] = text;
  }
  void setControlValue(const std::string& name, int value) override {
    record("value " + name + "=" + std::to_string(value));
    std::lock_guard<std::mutex> guard(mutex_);
    values_.push_back(value);
  }
  void enableControl(const std::string& name, bool enabled) override {
    record((enabled ? "enable " : "disable ") + name);
  }
  void selectPage(const std::string& layoutName, int page) override {
    record("page " + layoutName + "=" + std::to_string(page));
  }
  bool findControlText(const std::string& name, std::string* text) const override {
    std::lock_guard<std::mutex> guard(mutex_);
    auto it = texts.find(name);
    if (it == texts.end()) return false;
    *text = it->second;
    return true;
  }
  void killTimer(int timerId) override { record("kill timer " + std::to_string(timerId)); }
  void postMessage(int message) override { record("post " + std::to_string(message)); }
  void showMessageBox(MessageBoxKind kind) override {
    record("box " + std::to_string(static_cast<int>(kind)));
    if (onMessageBox) onMessageBox(kind);
  }
  // Marks a moment in the sequence of calls (a box closing, for example).
  void note(const std::string& text) { record(text); }

  std::vector<std::string> calls() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return calls_;
  }
  // Values given to "install_progress", in order.
  std::vector<int> progressValues() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return values_;
  }
  // The threads the calls were made on, in order.
  std::vector<std::thread::id> callThreads() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return threads_;
  }
  std::vector<std::string> callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& call : calls())
      if (call.rfind(prefix, 0) == 0) out.push_back(call);
    return out;
  }

 private:
  void record(const std::string& call) {
    std::lock_guard<std::mutex> guard(mutex_);
    calls_.push_back(call);
    threads_.push_back(std::this_thread::get_id());
  }

  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<std::thread::id> threads_;
  std::vector<int> values_;
};

}  // namespace qm::test
