/*
 * Builds what the window-kit tests need: PNG bytes painted in memory with cairo, and a KitWindow
 * that loads main.xml from a zipped skin into a CPaintManagerUI on an offscreen host. A test
 * constructs the window, calls paint to render a frame into frame_, then reads pixels or saves
 * that frame; pixel and save only see the last paint, so one must come first. Every notification
 * the manager sends is recorded by NotifyLog, which writes its entry before running any onNotify
 * hook.
 */
#include "KitFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "toolkit/OffscreenRender.h"

namespace qm::ui::test {

std::string makePng(int w, int h, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_destroy(cr);
  std::string bytes;
  // The writer callback appends each chunk cairo hands it to the string passed as closure, so the
  // PNG is built without a file.
  cairo_surface_write_to_png_stream(
      surface,
      [](void* out, const unsigned char* data, unsigned length) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
      },
      &bytes);
  cairo_surface_destroy(surface);
  return bytes;
}

std::string bandsPng(const std::vector<std::uint32_t>& colors, int band, int h) {
  // The width is bands times band: three colours of 10 pixels give a picture 30 wide.
  return makePng(static_cast<int>(colors.size()) * band, h, [&](cairo_t* cr) {
    for (std::size_t i = 0; i < colors.size(); ++i) {
      const std::uint32_t c = colors[i];
      // Each AARRGGBB byte becomes a 0..1 channel: 0xFFFF0000 gives alpha 1, red 1, green and blue
      // 0.
      cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                            (c >> 24) / 255.0);
      cairo_rectangle(cr, static_cast<double>(i) * band, 0, band, h);
      cairo_fill(cr);
    }
  });
}

void NotifyLog::Notify(TNotifyUI& msg) {
  // A notification with no sender gets an empty middle field, as in "click::0".
  seen.push_back(msg.sType + ":" + (msg.pSender ? msg.pSender->GetName() : "") + ":" + std::to_string(msg.wParam));
  if (onNotify) onNotify(msg);
}

KitWindow::KitWindow(std::vector<ZipEntry> entries, UISize size) : skin_(makeSkin(entries)) {
  EXPECT_TRUE(skin_);
  // Without a skin the failed expectation already marks the test and nothing is loaded.
  if (!skin_) return;
  std::string error;
  EXPECT_TRUE(manager_.loadLayout(*skin_, "main.xml", nullptr, &error)) << error;
  manager_.SetHost(&host_);
  manager_.SetClientSize(size);
  manager_.AddNotifier(&log_);
}

void KitWindow::paint() {
  // The previous frame is released and the new surface is owned with cairo_surface_destroy as its
  // deleter.
  frame_.reset(renderToSurface(manager_), cairo_surface_destroy);
  ASSERT_TRUE(frame_);
}

std::uint32_t KitWindow::pixel(int x, int y) const {
  // Rows are stride bytes apart, which can be more than width times 4, so the row is found by
  // stride.
  const unsigned char* row =
      cairo_image_surface_get_data(frame_.get()) + y * cairo_image_surface_get_stride(frame_.get());
  const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
  const std::uint32_t a = p >> 24;
  // A fully transparent pixel has no colour left to recover, so it answers 0.
  if (a == 0) return 0;
  // The rounding divide undoes premultiplication: a stored 64 under alpha 128 gives (64*255 + 64)
  // / 128 = 128.
  const auto un = [&](int shift) { return (((p >> shift) & 0xFF) * 255 + a / 2) / a; };
  return (a << 24) | (un(16) << 16) | (un(8) << 8) | un(0);
}

void KitWindow::save(const std::string& name) const {
  const char* dir = std::getenv("QM_RENDER_DIR");
  // An empty QM_RENDER_DIR counts as unset and falls back to the temporary folder.
  const auto folder = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "qm-kit-renders";
  std::filesystem::create_directories(folder);
  cairo_surface_write_to_png(frame_.get(), (folder / name).c_str());
}

void KitWindow::click(int x, int y) {
  // The move comes first so the manager knows the control under the pointer before the press.
  manager_.OnMouseMove(x, y);
  manager_.OnButtonDown(x, y, 1);
  manager_.OnButtonUp(x, y, 1);
}

}  // namespace qm::ui::test
