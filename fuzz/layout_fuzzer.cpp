// Feeds layout documents to the builder. The input is split at NUL bytes into
// documents named main.xml, 1.xml, 2.xml, ... so that includes, cycles and copies
// between documents are explored too. Every built tree is walked and its selections
// exercised, as the window would.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "toolkit/CButtonUI.h"
#include "toolkit/CComboUI.h"
#include "toolkit/CContainerUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/CVerticalLayoutUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/DialogBuilder.h"
#include "toolkit/LayoutValues.h"

namespace {

using namespace qm::ui;

// Holds the documents in memory under their normalizeEntryName form, and looks them up the same
// way, so two spellings that normalize alike reach the same entry. Adding a name a second time
// replaces its content.
class MemorySource : public ILayoutSource {
 public:
  void add(const std::string& name, std::string content) { entries_[normalizeEntryName(name)] = std::move(content); }
  // Returns a copy of the content. An unknown name gives nullopt, and sets the error to "missing"
  // only when an error string was passed.
  std::optional<std::string> read(std::string_view name, std::string* error) const override {
    const auto found = entries_.find(normalizeEntryName(name));
    if (found == entries_.end()) {
      if (error) *error = "missing";
      return std::nullopt;
    }
    return found->second;
  }

 private:
  std::map<std::string, std::string> entries_;
};

// Gives the builder controls for the two custom class names used in the fuzzed layouts: "Slide"
// becomes a vertical layout and "Dot" becomes an option. Every other name gets nullptr.
class SlideCallback : public IDialogBuilderCallback {
 public:
  std::unique_ptr<CControlUI> CreateControl(const std::string& className) override {
    if (className == "Slide") return std::make_unique<CVerticalLayoutUI>();
    if (className == "Dot") return std::make_unique<COptionUI>();
    return nullptr;
  }
};

// Adds up the length of each notification's type string. The count is never checked; it only makes
// each notification get read.
struct CountingNotifier : INotifyUI {
  void Notify(TNotifyUI& msg) override { count += msg.sType.size(); }
  std::size_t count = 0;
};

// Visits the tree depth first. One budget is shared by the whole walk and drops by one per
// control, so a tree of any shape costs at most 5000 visits. Once the budget is below zero, each
// remaining call returns at once.
void exercise(CControlUI& control, int& budget) {
  if (--budget < 0) return;
  (void)control.GetText().size();
  if (auto* combo = dynamic_cast<CComboUI*>(&control)) {
    // On an empty combo this selects index -1 first; the same holds for an empty tab layout below.
    combo->SelectItem(combo->GetCount() - 1);
    combo->SelectItem(0);
  } else if (auto* tabs = dynamic_cast<CTabLayoutUI*>(&control)) {
    tabs->SelectItem(tabs->GetCount() - 1);
  } else if (auto* option = dynamic_cast<COptionUI*>(&control)) {
    option->Selected(!option->IsSelected());
  } else if (auto* bar = dynamic_cast<CProgressUI*>(&control)) {
    (void)bar->GetFillRatio();
  }
  // Only containers recurse. Each child is reached through GetItemAt by index, up to GetCount.
  if (CContainerUI* container = control.AsContainer()) {
    for (int i = 0; i < container->GetCount(); ++i) exercise(*container->GetItemAt(i), budget);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  MemorySource source;
  std::size_t start = 0;
  // The split makes at most 8 documents. Because start may equal the input size, a trailing NUL
  // gives one more empty document. For example, "a\0" gives main.xml = "a" and 1.xml = "". An
  // empty input gives a single empty main.xml.
  for (int index = 0; start <= input.size() && index < 8; ++index) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    source.add(index == 0 ? "main.xml" : std::to_string(index) + ".xml", std::string(input.substr(start, end - start)));
    start = end + 1;
  }

  SlideCallback callback;
  CPaintManagerUI manager;
  CountingNotifier notifier;
  manager.AddNotifier(&notifier);
  std::string error;
  // The walk and the lookups run only when main.xml built. The callback and notifier are in place
  // before the load.
  if (manager.loadLayout(source, "main.xml", &callback, &error)) {
    int budget = 5000;
    exercise(*manager.GetRoot(), budget);
    (void)manager.FindControl("main");
    (void)manager.GetFont(-1);
  }
  // 1.xml is built again on its own, with no callback and whatever the load above did. So a
  // document reached only through includes is also built as a root.
  auto tree = buildControlTree(source, "1.xml", nullptr, &error);
  if (tree) (void)findControl(tree.get(), "install_page");
  return 0;
}
