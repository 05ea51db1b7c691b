// Renders every window of a skin, in every language and state the wizard shows, into
// PNG files, watching each painted text; keeps a small copy of each picture for the
// contact sheet.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Findings.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/LayoutSource.h"

namespace qm {
struct Language;
}

namespace qm::preview {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// One rendered picture: its file name and a reduced copy for the contact sheet.
struct Shot {
  std::string file;
  SurfacePtr thumbnail;
};

class Previewer {
 public:
  Previewer(const ui::ILayoutSource& skin, std::filesystem::path outDir, Findings& findings)
      : skin_(skin), outDir_(std::move(outDir)), findings_(findings) {}

  // The main window collapsed, with each panel open, the progress page with the slides
  // and their captions, and the finish page in both outcomes.
  void mainWindow(int languageIndex, const Language& language);
  // Every message-box kind with this language's texts.
  void messageBoxes(const Language& language);
  // The alternate message box, whose texts are its layout's own.
  void alternateMessageBox();
  // The splash with the product's version, from its first frame until the light overlay
  // is gone.
  void splash();

  const std::vector<Shot>& shots() const { return shots_; }

 private:
  // Loads a window layout; null (with a finding) when it does not build.
  std::unique_ptr<ui::CPaintManagerUI> load(const std::string& layout);
  // Renders the window at `size` into `file`, watching its texts under `scene`.
  void shoot(ui::CPaintManagerUI& window, const std::string& layout, ui::UISize size, const std::string& scene,
             const std::string& file);
  // Writes the picture into `file`.png and keeps its thumbnail.
  void save(const std::string& file, cairo_surface_t* picture);
  // The slide show of the window's language: "FirstFrame" and the strip registered, each
  // slide with its captions saved.
  void slides(ui::CPaintManagerUI& window, const std::string& lang);
  // The labels of a language file's container ("install_page", "message_page"), or null.
  std::unique_ptr<ui::CControlUI> languagePage(const Language& language, const char* page, ui::CControlUI** found);
  const ui::ILayoutSource& skin_;
  std::filesystem::path outDir_;
  Findings& findings_;
  std::vector<Shot> shots_;
};

// The pictures side by side, each with its file name below, in one image.
SurfacePtr contactSheet(const std::vector<Shot>& shots);

}  // namespace qm::preview
