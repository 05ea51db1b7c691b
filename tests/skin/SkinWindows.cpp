/*
 * Opens the embedded skin package once and shares it, builds named layouts onto fresh paint
 * managers at a chosen size, and supplies a scratch cairo context and an output folder for tests
 * that paint.
 */
#include "SkinWindows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "toolkit/EmbeddedSkin.h"
#include "toolkit/SkinPackage.h"

namespace qm::ui::test {
namespace {

std::shared_ptr<SkinPackage> package() {
  // If opening fails, the first test to ask records the failure, and the null result is cached for
  // every later caller.
  static std::shared_ptr<SkinPackage> skin = [] {
    std::string error;
    auto opened = SkinPackage::open(embeddedSkinArchive(), &error);
    EXPECT_NE(opened, nullptr) << error;
    return opened;
  }();
  return skin;
}

}  // namespace

std::unique_ptr<CPaintManagerUI> loadWindow(const std::string& file, UISize size) {
  auto manager = std::make_unique<CPaintManagerUI>();
  std::string error;
  EXPECT_NE(package(), nullptr);
  // The manager is returned even without a package, so the calling test can carry on.
  if (!package()) return manager;
  EXPECT_TRUE(manager->loadLayout(*package(), file, nullptr, &error)) << file << ": " << error;
  // A width of zero or less selects the layout's own window size.
  manager->SetClientSize(size.cx > 0 ? size : manager->GetWindowAttributes().size);
  return manager;
}

cairo_t* scratchContext() {
  // Both statics live for the whole run and are never destroyed.
  static cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  static cairo_t* cr = cairo_create(surface);
  return cr;
}

std::string renderFolder() {
  const char* configured = std::getenv("QM_RENDER_DIR");
  const std::filesystem::path folder =
      configured && *configured ? std::filesystem::path(configured)
                                : std::filesystem::temp_directory_path() / "qm-kit-renders";
  std::filesystem::create_directories(folder);
  return folder.string();
}

}  // namespace qm::ui::test
