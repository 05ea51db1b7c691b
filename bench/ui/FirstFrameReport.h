// What both first-frame programs print when their window has painted its first frame:
// the time since the benchmark started the process (it hands its steady-clock reading in
// QM_BENCH_T0_NS) and the process's peak resident memory so far.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace qm::bench {

inline long peakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// One line, "first_frame_ms=<ms> peak_rss_kib=<KiB>", then the process ends.
[[noreturn]] inline void reportFirstFrameAndExit() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const char* start = std::getenv("QM_BENCH_T0_NS");
  const double elapsedMs =
      start ? (std::chrono::duration<double, std::milli>(now).count() - std::strtod(start, nullptr) / 1e6) : -1.0;
  std::printf("first_frame_ms=%.2f peak_rss_kib=%ld\n", elapsedMs, peakResidentKiB());
  std::fflush(stdout);
  std::_Exit(0);
}

}  // namespace qm::bench
