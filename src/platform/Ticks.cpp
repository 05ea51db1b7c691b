/*
 * Supplies steady-clock milliseconds truncated to 32 bits, and one shared tick source.
 */
#include "Ticks.h"

#include <chrono>

namespace qm::platform {

uint32_t tickCount() {
  using namespace std::chrono;
  auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  // Keeps the low 32 bits, wrapping about every 49.7 days.
  return static_cast<uint32_t>(ms);
}

const SteadyTicks& SteadyTicks::instance() {
  static const SteadyTicks ticks;
  return ticks;
}

}  // namespace qm::platform
