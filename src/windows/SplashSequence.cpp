/*
 * Computes the splash's shown version, the image names of each animation tick, and the launch
 * request for the product's quoted path.
 */
#include "windows/SplashSequence.h"

namespace qm {

namespace {

constexpr unsigned kLogoFrames = 9;
constexpr unsigned kOverlayFrames = 12;
// The overlay plays while the counter after the tick is below this.
constexpr unsigned kOverlayTicks = 24;

std::string unquoted(const std::string& text) {
  // A lone leading quote is also dropped, so the text "\"" becomes empty.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  if (!text.empty() && text.front() == '"') return text.substr(1);
  return text;
}

}  // namespace

std::string splashVersionText(const std::string& version) {
  size_t dot = std::string::npos;
  for (int i = 0; i < 3; ++i) {
    dot = version.find('.', dot == std::string::npos ? 0 : dot + 1);
    if (dot == std::string::npos) return version;
  }
  return version.substr(0, dot);
}

SplashFrame splashFrame(unsigned tick) {
  SplashFrame frame;
  frame.logo = "skin/gif/" + std::to_string(tick % kLogoFrames + 1) + ".png";
  const unsigned next = tick + 1;
  // Tick 22 shows overlay frame 12; from tick 23 on, the counter reaches 24 and the overlay stays
  // empty.
  if (next < kOverlayTicks) frame.overlay = "skin/light_gif/" + std::to_string(next % kOverlayFrames + 1) + ".png";
  return frame;
}

platform::LaunchRequest productLaunchRequest(const std::string& quotedPath) {
  platform::LaunchRequest request;
  request.program = unquoted(quotedPath);
  const size_t slash = request.program.find_last_of('/');
  // Only '/' counts as a separator, and the folder keeps it; a bare name leaves the folder unset.
  if (slash != std::string::npos) request.workingFolder = request.program.substr(0, slash + 1);
  return request;
}

}  // namespace qm
