/*
 * Builds the slide pictures and their transition steps as canvases registered with the paint
 * manager. start reads the captions from the layout labels anima_text_N and anima_text_extra_N. It
 * then draws each skin/anima/N.png with its captions into a strip, with the first picture drawn
 * again at the repeat column. slideTo chooses a transition and resets the step counter. Each call
 * to step then crops one frame from the strip, registers it once under its step name and sets it
 * as the area's background. nextStep_ and transition_ carry the state from slideTo to step.
 */
#include "windows/CSlideShow.h"

#include <memory>

#include "toolkit/CControlUI.h"
#include "toolkit/CPaintManagerUI.h"
#include "toolkit/ImageCanvas.h"

namespace qm {

namespace {

constexpr const char* kFirstFrame = "FirstFrame";
constexpr const char* kStrip = "Merge";
constexpr const char* kLineBreak = "{n}";
constexpr ui::UIColor kWhite = 0xFFFFFFFF;
constexpr ui::UIColor kDarkGrey = 0xFF4A4A4A;
// The product whose pictures are dark.
constexpr int kLightCaptionSoftwareId = 10;

// Titles are bold, in a box 30 pixels in from each side running from y 40 to 140. Extra captions
// are plain and vertically centred in a 178 by 65 box at x 194. A missing or empty entry draws
// nothing.
void drawCaptions(ui::ImageCanvas& picture, const std::vector<std::string>& captions,
                  const std::vector<std::string>& extraCaptions, size_t position, int softwareId) {
  ui::CanvasText look;
  look.color = softwareId == kLightCaptionSoftwareId ? kWhite : kDarkGrey;
  if (position < captions.size() && !captions[position].empty()) {
    look.bold = true;
    picture.drawText(slideCaptionText(captions[position]), {30, 40, picture.width() - 30, 140}, look);
  }
  if (position < extraCaptions.size() && !extraCaptions[position].empty()) {
    look.bold = false;
    look.verticalCentre = true;
    picture.drawText(extraCaptions[position], {194, 40, 194 + 178, 40 + 65}, look);
  }
}

}  // namespace

std::string slideCaptionText(const std::string& caption) {
  std::string text = caption;
  // Only the first "{n}" is replaced, and 3 is its length, so "A{n}B{n}C" becomes "A\nB{n}C".
  if (size_t at = text.find(kLineBreak); at != std::string::npos) text.replace(at, 3, "\n");
  return text;
}

CSlideShow::CSlideShow(const SlideShowMetrics& metrics, ui::CControlUI& area, ui::CPaintManagerUI& layout,
                       const ui::ILayoutSource& skin, bool enabled)
    : metrics_(metrics), area_(area), layout_(layout), skin_(skin), enabled_(enabled) {}

CSlideShow::~CSlideShow() = default;

void CSlideShow::start() {
  if (enabled_) buildStrip();
}

void CSlideShow::collectCaptions() {
  captions_.clear();
  extraCaptions_.clear();
  // Scans n from 1 and stops at the first n with neither label. Each vector holds only the labels
  // found, so a missing title or extra shifts the later positions of that vector.
  for (int n = 1;; ++n) {
    const ui::CControlUI* caption = layout_.FindControl("anima_text_" + std::to_string(n));
    const ui::CControlUI* extra = layout_.FindControl("anima_text_extra_" + std::to_string(n));
    if (!caption && !extra) break;
    if (caption) captions_.push_back(caption->GetText());
    if (extra) extraCaptions_.push_back(extra->GetText());
  }
}

void CSlideShow::buildStrip() {
  collectCaptions();
  const int w = metrics_.width;
  const int h = metrics_.height;
  // The strip has one column per slide plus one spare for the repeated first picture. For example,
  // count 3 at width 650 gives a strip 2600 pixels wide.
  strip_ = std::make_unique<ui::ImageCanvas>((metrics_.count + 1) * w, h);
  ui::ImageCanvas& strip = *strip_;
  pictures_ = 0;
  for (int i = 1;; ++i) {
    ui::ImageCanvas picture(w, h);
    // Pictures are read until the first missing number, so pictures_ counts what was found, not
    // metrics_.count.
    if (!picture.drawSkinImage(skin_, "skin/anima/" + std::to_string(i) + ".png", {0, 0, w, h})) break;
    drawCaptions(picture, captions_, extraCaptions_, static_cast<size_t>(i - 1), metrics_.softwareId);
    ++pictures_;
    // The first picture is also registered alone as FirstFrame and drawn again at
    // stripRepeatColumn, so the strip continues past the last slide into the first.
    if (i == 1) {
      picture.registerAs(layout_, kFirstFrame);
      strip.drawCanvas(picture, 0, 0);
      strip.drawCanvas(picture, stripRepeatColumn(metrics_.count) * w, 0);
    } else {
      strip.drawCanvas(picture, (i - 1) * w, 0);
    }
  }
  strip.registerAs(layout_, kStrip);
}

bool CSlideShow::slideTo(int from, int to) {
  // Resetting nextStep_ first means a refused call also stops any transition under way, and step
  // then returns false.
  nextStep_ = kSlideSteps + 1;
  if (metrics_.count == 1 || !enabled_ || !strip_ || !strip_->valid()) return false;
  std::optional<SlideTransition> transition = slideTransition(from, to, metrics_.width, metrics_.count);
  if (!transition) return false;
  transition_ = *transition;
  nextStep_ = 1;
  return true;
}

bool CSlideShow::step() {
  // transition_.key starts at -1, so step does nothing before the first accepted slideTo.
  if (nextStep_ > kSlideSteps || transition_.key < 0) return false;
  const int stepNumber = nextStep_++;
  const std::string name = slideStepImageName(transition_.key, stepNumber);
  // Each step is composed once; later transitions with the same key only show it.
  if (!layout_.GetRegisteredImage(name)) {
    ui::ImageCanvas image(metrics_.width, metrics_.height);
    image.copyRegion(*strip_, slideStepOffset(transition_, stepNumber), 0);
    image.registerAs(layout_, name);
  }
  area_.SetBkImage(name);
  // True while steps remain. The call that shows step kSlideSteps leaves nextStep_ past it and
  // returns false.
  return nextStep_ <= kSlideSteps;
}

}  // namespace qm
