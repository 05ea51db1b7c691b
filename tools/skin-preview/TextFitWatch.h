// Watches the texts a window paints and adds a finding for each one that is clipped,
// overflows or was shortened, or that has characters no font draws. The control is the
// deepest visible one whose rectangle holds the text's box.
#pragma once

#include <string>

#include "Findings.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/TextRenderer.h"

namespace qm::preview {

class TextFitWatch : public ui::ITextObserver {
 public:
  // `scene` names the window and state in the findings ("german: main window, settings
  // panel"); `window` identifies it for the one-finding-per-control rule.
  TextFitWatch(ui::CPaintManagerUI& manager, std::string window, std::string scene, Findings& findings)
      : manager_(manager), window_(std::move(window)), scene_(std::move(scene)), findings_(findings), scope_(this) {}

  void textDrawn(const ui::UIRect& deviceBox, std::string_view text, const ui::TextResult& result) override;

 private:
  ui::CPaintManagerUI& manager_;
  std::string window_, scene_;
  Findings& findings_;
  ui::ScopedTextObserver scope_;
};

}  // namespace qm::preview
