// A process list the test fills, or makes unreadable.
#pragma once

#include <vector>

#include "platform/Processes.h"

namespace qm::platform {

class FakeProcessList final : public IProcessList {
 public:
  bool readable = true;
  std::vector<ProcessEntry> processes;
  bool snapshot(std::vector<ProcessEntry>* out) const override {
    if (readable) *out = processes;
    return readable;
  }
};

}  // namespace qm::platform
