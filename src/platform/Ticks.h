// Millisecond tick counts, as the Setup measures durations: unsigned 32-bit values whose
// differences stay right across a wrap.
#pragma once

#include <cstdint>

namespace qm::platform {

// Milliseconds of a steady clock, cut to 32 bits.
uint32_t tickCount();

// A tick source that owners hand to the code that measures durations, so tests can
// drive time themselves.
class ITickSource {
 public:
  virtual ~ITickSource() = default;
  virtual uint32_t now() const = 0;
};

class SteadyTicks final : public ITickSource {
 public:
  uint32_t now() const override { return tickCount(); }
  static const SteadyTicks& instance();
};

}  // namespace qm::platform
