// Where usage events go. The analytics reporter implements it; components that post
// events take one in their constructor, so tests can record what is posted.
#pragma once

#include <string>

#include "EventCatalogue.h"

namespace qm {

class IEventSink {
 public:
  virtual ~IEventSink() = default;
  virtual void postEvent(int code, const std::string& action, const std::string& label,
                         const std::string& category) = 0;

  void post(const events::EventKind& kind, const std::string& label = {}) {
    postEvent(kind.code, kind.action, label, kind.category);
  }
};

}  // namespace qm
