// The skin's windows painted with no display: what the user sees, checked at chosen
// pixels, and left as PNGs in renderFolder() for people to look at.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SkinWindows.h"
#include "toolkit/CButtonUI.h"
#include "toolkit/CProgressUI.h"
#include "toolkit/CTabLayoutUI.h"
#include "toolkit/OffscreenRender.h"

namespace {

using qm::ui::UIRect;
using qm::ui::test::loadWindow;

// A painted window that frees its surface.
class Frame {
 public:
  explicit Frame(qm::ui::CPaintManagerUI& manager, const std::string& pngName)
      : surface_(qm::ui::renderToSurface(manager)) {
    EXPECT_NE(surface_, nullptr);
    if (surface_) {
      const std::string path = qm::ui::test::renderFolder() + "/" + pngName;
      EXPECT_EQ(cairo_surface_write_to_png(surface_, path.c_str()), CAIRO_STATUS_SUCCESS) << path;
    }
  }
  ~Frame() { cairo_surface_destroy(surface_); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  // AARRGGBB at (x, y), premultiplied as cairo keeps it.
  std::uint32_t at(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
  }

 private:
  cairo_surface_t* surface_;
};

TEST(SkinWindowRender, MainWindowSettingsPanel) {
  auto manager = loadWindow("InstallMainWnd.xml", {650, 560});
  Frame frame(*manager, "main-settings.png");
  // The rounded corner is cut (partly: the skin rounds by 2 pixels); inside, the window
  // is opaque.
  EXPECT_LT(frame.at(0, 0) >> 24, 0xFFu);
  EXPECT_EQ(frame.at(325, 100) >> 24, 0xFFu);
  EXPECT_EQ(frame.at(325, 450) >> 24, 0xFFu);
}

TEST(SkinWindowRender, MainWindowLicencePanel) {
  auto manager = loadWindow("InstallMainWnd.xml", {650, 560});
  dynamic_cast<qm::ui::CTabLayoutUI*>(manager->FindControl("set_layout"))->SelectItem(0);
  Frame frame(*manager, "main-licence.png");
  // The scroll bar's thumb (scrollbar.bmp, magenta made transparent) sits at the top of
  // its rail at x 612..620; the magenta never shows.
  bool magenta = false;
  for (int y = 380; y < 540; ++y) {
    for (int x = 612; x < 620; ++x) magenta = magenta || (frame.at(x, y) & 0xFFFFFF) == 0xFF00FF;
  }
  EXPECT_FALSE(magenta);
  EXPECT_NE(frame.at(616, 385), frame.at(616, 530));
}

TEST(SkinWindowRender, ProgressPageAtFortyPercent) {
  auto manager = loadWindow("InstallMainWnd.xml", {650, 360});
  dynamic_cast<qm::ui::CTabLayoutUI*>(manager->FindControl("main_tablayout"))->SelectItem(1);
  dynamic_cast<qm::ui::CProgressUI*>(manager->FindControl("install_progress"))->SetValue(40);
  Frame frame(*manager, "main-progress-40.png");
  // The bar runs from x 30 over 590 pixels: 40% fills up to x 266. Left of it the fore
  // picture, right of it the back picture, which looks the same all along.
  EXPECT_NE(frame.at(264, 315), frame.at(268, 315));
  EXPECT_EQ(frame.at(268, 315), frame.at(500, 315));
  EXPECT_NE(frame.at(100, 315), frame.at(500, 315));
}

TEST(SkinWindowRender, MessageBoxAndSplash) {
  auto box = loadWindow("MessageBox.xml", {});
  Frame boxFrame(*box, "messagebox.png");
  auto down = loadWindow("MessageBox_down.xml", {});
  Frame downFrame(*down, "messagebox-down.png");
  auto splash = loadWindow("transWnd.xml", {});
  Frame splashFrame(*splash, "splash.png");
}

}  // namespace
