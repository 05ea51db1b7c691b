// The slide show of the progress page: the pictures of the skin package with their
// captions, scrolled sideways from one to the next.
//
// The pictures are composed once into a strip (the first picture repeated after the
// last), and each step of a transition once into an image of its own, registered with
// the window's paint manager under its name and shown as the picture area's background.
// The owner drives the steps from a timer, so the UI thread never waits between them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/UITypes.h"
#include "windows/SlideTransitions.h"

namespace qm {

namespace ui {
class CControlUI;
class CPaintManagerUI;
class ILayoutSource;
class ImageCanvas;
}  // namespace ui

struct SlideShowMetrics {
  int count = 0;  // slides; 1 shows the first picture only
  int width = 650;
  int height = 300;
  int softwareId = 0;  // 10 draws the captions white
};

class CSlideShow {
 public:
  // `area` is the picture control; its background shows the pictures.
  CSlideShow(const SlideShowMetrics& metrics, ui::CControlUI& area, ui::CPaintManagerUI& layout,
             const ui::ILayoutSource& skin, bool enabled);
  ~CSlideShow();

  // Composes the strip and "FirstFrame" from the pictures and the captions of the
  // language in force.
  void start();
  // Begins the transition from one slide to another; false when there is none (the same
  // slide, a single slide, a disabled show), and nothing is shown then.
  bool slideTo(int from, int to);
  // Shows the next step of the transition under way; false when none is left.
  bool step();
  bool inTransition() const { return nextStep_ <= kSlideSteps && transition_.key >= 0; }

  const std::vector<std::string>& captions() const { return captions_; }
  const std::vector<std::string>& extraCaptions() const { return extraCaptions_; }
  int pictureCount() const { return pictures_; }

 private:
  void collectCaptions();
  void buildStrip();

  SlideShowMetrics metrics_;
  ui::CControlUI& area_;
  ui::CPaintManagerUI& layout_;
  const ui::ILayoutSource& skin_;
  bool enabled_;
  std::vector<std::string> captions_, extraCaptions_;
  int pictures_ = 0;
  std::unique_ptr<ui::ImageCanvas> strip_;
  SlideTransition transition_{-1, 0, 0};
  int nextStep_ = kSlideSteps + 1;
};

// The caption as drawn: the first "{n}" becomes a line break.
std::string slideCaptionText(const std::string& caption);

}  // namespace qm
