// Draws every image of the skin package into an output folder:
//   qm_skin_art <folder>
// The folder receives scrollbar.bmp and skin/... with the exact names and sizes the layouts
// and the code refer to. Exit code 0 when every file was written.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ControlArt.h"
#include "KestrelMark.h"
#include "SceneArt.h"
#include "SplashArt.h"

namespace {

using namespace qm::art;

// One output file: `name` is the path under the output folder, and `paint` draws on a fresh canvas
// of `width` x `height`.
struct Picture {
  std::string name;
  int width;
  int height;
  std::function<void(Canvas&)> paint;
};

// The 25 fixed pictures come first, then the numbered slide, logo and light frames, which makes 49
// PNG files in all. The BMP scroll bar is written separately in main.
std::vector<Picture> catalogue() {
  std::vector<Picture> list = {
      {"skin/backgroud.png", 650, 360, paintBackground},
      {"skin/backgroud_complete.png", 650, 360, paintBackgroundComplete},
      {"skin/logo.png", 136, 110, paintLogo},
      {"skin/logo_running.png", 188, 56, paintLogoRunning},
      {"skin/bg_setting.png", 650, 200, paintSettingPanel},
      {"skin/bg_message.png", 650, 200, paintMessagePanel},
      {"skin/button_Min.png", 80, 20, paintTitleMinimise},
      {"skin/button_close.png", 80, 20, paintTitleClose},
      {"skin/btn_install.png", 800, 40, [](Canvas& c) { paintButtonStrip(c, ButtonStyle::Primary); }},
      {"skin/btn_start_now.png", 800, 40, [](Canvas& c) { paintButtonStrip(c, ButtonStyle::Go); }},
      {"skin/btn_browse.png", 440, 28, [](Canvas& c) { paintButtonStrip(c, ButtonStyle::Outline); }},
      {"skin/btn_min.png", 440, 28, [](Canvas& c) { paintButtonStrip(c, ButtonStyle::Primary); }},
      {"skin/btn_yes.png", 440, 28, [](Canvas& c) { paintButtonStrip(c, ButtonStyle::Primary); }},
      {"skin/btn_no.png", 440, 28, [](Canvas& c) { paintButtonStrip(c, ButtonStyle::Outline); }},
      {"skin/checkbox_h.png", 20, 20, [](Canvas& c) { paintCheckBox(c, false); }},
      {"skin/checkbox_p.png", 20, 20, [](Canvas& c) { paintCheckBox(c, true); }},
      {"skin/Combo_nor.png", 300, 28, [](Canvas& c) { paintCombo(c, false); }},
      {"skin/combo_over.png", 300, 28, [](Canvas& c) { paintCombo(c, true); }},
      {"skin/OptionNormal.png", 6, 6, [](Canvas& c) { paintSlideDot(c, false); }},
      {"skin/OptionSelected.png", 6, 6, [](Canvas& c) { paintSlideDot(c, true); }},
      {"skin/bkprogress.png", 590, 6, paintProgressBack},
      {"skin/progress.png", 590, 6, paintProgressFore},
      {"skin/message_help.png", 40, 40, paintQuestionIcon},
      {"skin/message_exclamation.png", 40, 40, paintExclamationIcon},
      {"skin/waiting.png", 320, 320, paintSplashCard},
  };
  // File numbers start at 1, like the numbers the painters take. Capturing i by value gives each
  // closure its own number after the loop ends.
  for (int i = 1; i <= 3; ++i)
    list.push_back({"skin/anima/" + std::to_string(i) + ".png", 650, 300,
                    [i](Canvas& c) { paintSlide(c, i); }});
  for (int i = 1; i <= kLogoFrames; ++i)
    list.push_back({"skin/gif/" + std::to_string(i) + ".png", 320, 320,
                    [i](Canvas& c) { paintLogoFrame(c, i); }});
  for (int i = 1; i <= kLightFrames; ++i)
    list.push_back({"skin/light_gif/" + std::to_string(i) + ".png", 320, 320,
                    [i](Canvas& c) { paintLightFrame(c, i); }});
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  // Creating the three leaf folders also creates skin/ itself, where most pictures go. A folder
  // that cannot be made stops the run with exit code 1 before anything is drawn.
  for (const char* sub : {"skin/anima", "skin/gif", "skin/light_gif"}) {
    std::filesystem::create_directories(out / sub, ec);
    if (ec) {
      std::fprintf(stderr, "cannot create %s: %s\n", (out / sub).c_str(), ec.message().c_str());
      return 1;
    }
  }
  // A file that cannot be written is reported and counted, and the remaining files are still
  // drawn.
  int failures = 0;
  for (const Picture& p : catalogue()) {
    Canvas canvas(p.width, p.height);
    p.paint(canvas);
    if (!canvas.writePng((out / p.name).string())) {
      std::fprintf(stderr, "cannot write %s\n", (out / p.name).c_str());
      ++failures;
    }
  }
  // The scroll bar is the only BMP (64 x 80), so it is written outside the catalogue loop.
  Canvas scrollbar(64, 80);
  paintScrollBarBitmap(scrollbar);
  if (!scrollbar.writeBmp((out / "scrollbar.bmp").string())) {
    std::fprintf(stderr, "cannot write %s\n", (out / "scrollbar.bmp").c_str());
    ++failures;
  }
  // The exit code is 1 when any file failed; a wrong argument count returned 2 earlier.
  return failures == 0 ? 0 : 1;
}
