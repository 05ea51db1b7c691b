// The launch splash's pure parts: the version it shows, the frames of its two
// animations, and how the product's quoted command line becomes a launch request.
#pragma once

#include <string>

#include "platform/ProcessLaunch.h"

namespace qm {

// The version cut before its third '.': "5.0.0.0" -> "5.0.0"; fewer dots: unchanged.
std::string splashVersionText(const std::string& version);

// The images of one animation tick. `tick` is the counter before the tick.
struct SplashFrame {
  std::string logo;     // "foreImage": frames 1..9, looping
  std::string overlay;  // "outImage": frames of the light overlay; empty once it is over
};
SplashFrame splashFrame(unsigned tick);

// The product's command line is its executable path in double quotes; it runs with the
// executable's folder (up to and including the last separator) as current folder.
platform::LaunchRequest productLaunchRequest(const std::string& quotedPath);

}  // namespace qm
