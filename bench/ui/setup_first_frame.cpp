// Our side of the first-frame benchmark: the main window's layout from the embedded skin,
// opened with the window kit as the Setup opens it (collapsed to its first height,
// centred, shown), until its first frame is painted.
#include <cstdio>

#include "FirstFrameReport.h"
#include "toolkit/EmbeddedSkin.h"
#include "toolkit/MessageLoop.h"
#include "toolkit/SkinPackage.h"
#include "toolkit/WindowImplBase.h"

namespace {

class MainLayoutWindow : public qm::ui::WindowImplBase {
 public:
  std::string GetWindowClassName() const override { return "QM_BENCH_Frame"; }
  std::string GetSkinFile() const override { return "InstallMainWnd.xml"; }
};

}  // namespace

int main() {
  std::string error;
  std::shared_ptr<qm::ui::SkinPackage> skin = qm::ui::SkinPackage::open(qm::ui::embeddedSkinArchive(), &error);
  if (!skin) {
    std::fprintf(stderr, "skin: %s\n", error.c_str());
    return 1;
  }
  MainLayoutWindow window;
  if (!window.Create(skin, nullptr, "Quillmarsh Setup", &error)) {
    std::fprintf(stderr, "window: %s\n", error.c_str());
    return 1;
  }
  window.SetFrameObserver([] { qm::bench::reportFirstFrameAndExit(); });
  window.ResizeClient(650, 360);
  window.CenterWindow();
  window.ShowWindow();
  qm::ui::runMessageLoop();
  return 1;
}
