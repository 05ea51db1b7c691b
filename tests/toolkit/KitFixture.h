// Small windows for the window-kit tests: pictures drawn in memory, layouts in a zip,
// a manager on an offscreen host, and the pixels of a painted frame.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZipFixture.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/OffscreenHost.h"

namespace qm::ui::test {

// PNG bytes of a w x h picture painted by `draw`.
std::string makePng(int w, int h, const std::function<void(cairo_t*)>& draw);
// PNG bytes of a picture made of vertical bands of solid colours (AARRGGBB), `band`
// pixels wide each.
std::string bandsPng(const std::vector<std::uint32_t>& colors, int band, int h);

// Records every notification as "type:sender:wParam".
struct NotifyLog : INotifyUI {
  void Notify(TNotifyUI& msg) override;
  std::function<void(TNotifyUI&)> onNotify;  // runs after the entry is written
  std::vector<std::string> seen;
};

class KitWindow {
 public:
  // Builds main.xml of `entries` (the layout and its pictures) at `size`.
  KitWindow(std::vector<ZipEntry> entries, UISize size);
  CPaintManagerUI& manager() { return manager_; }
  OffscreenHost& host() { return host_; }
  NotifyLog& log() { return log_; }
  template <class T>
  T* find(const char* name) {
    return dynamic_cast<T*>(manager_.FindControl(name));
  }
  // Paints the whole window; the pixel at (x, y) of the last paint, un-premultiplied
  // AARRGGBB.
  void paint();
  std::uint32_t pixel(int x, int y) const;
  // Saves the last paint for a person to look at.
  void save(const std::string& name) const;
  // A press and release of the left button at (x, y), with a move there first.
  void click(int x, int y);

 private:
  std::shared_ptr<SkinPackage> skin_;
  CPaintManagerUI manager_;
  OffscreenHost host_;
  NotifyLog log_;
  std::shared_ptr<cairo_surface_t> frame_;
};

}  // namespace qm::ui::test
