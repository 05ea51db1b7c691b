#include "toolkit/UITimers.h"

#include <glib.h>

namespace qm::ui {

struct UITimers::Tick {
  UITimers* table;
  CControlUI* control;
  unsigned id;
};

UITimers::~UITimers() { clear(); }

int UITimers::onTick(void* data) {
  const auto* tick = static_cast<const Tick*>(data);
  // The handler may kill this timer or destroy the whole table (its window closes):
  // nothing of the table is touched after it returns. GLib keeps `tick` until the
  // source is finished.
  tick->table->fire_(tick->control, tick->id);
  return G_SOURCE_CONTINUE;
}

bool UITimers::set(CControlUI* control, unsigned id, unsigned elapseMs) {
  if (elapseMs == 0) return false;
  kill(control, id);
  auto* tick = new Tick{this, control, id};
  const unsigned source = g_timeout_add_full(G_PRIORITY_DEFAULT, elapseMs, reinterpret_cast<GSourceFunc>(&UITimers::onTick),
                                             tick, [](gpointer data) { delete static_cast<Tick*>(data); });
  sources_[{control, id}] = source;
  return true;
}

void UITimers::kill(CControlUI* control, unsigned id) {
  const auto found = sources_.find({control, id});
  if (found == sources_.end()) return;
  g_source_remove(found->second);
  sources_.erase(found);
}

void UITimers::killAll(CControlUI* control) {
  auto it = sources_.lower_bound({control, 0});
  while (it != sources_.end() && it->first.first == control) {
    g_source_remove(it->second);
    it = sources_.erase(it);
  }
}

void UITimers::clear() {
  for (const auto& [key, source] : sources_) g_source_remove(source);
  sources_.clear();
}

bool UITimers::isRunning(CControlUI* control, unsigned id) const { return sources_.count({control, id}) != 0; }

}  // namespace qm::ui
