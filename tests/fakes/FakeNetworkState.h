// A network state the test sets by hand.
#pragma once

#include "platform/NetworkState.h"

namespace qm::platform {

class FakeNetworkState final : public INetworkState {
 public:
  bool connected = true;
  bool isNetworkConnected() const override { return connected; }
};

}  // namespace qm::platform
