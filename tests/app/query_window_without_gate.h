// The main window as the program defines it, less the version gate of its created event (the gate would need the
// tool's own site). For the query's tests and benchmark, which load the window themselves.
#pragma once

#include <vector>

#include "app/main_window_definition.h"
#include "app/main_window_ids.h"

inline WindowDef window_without_version_gate() {
  WindowDef def = main_window_definition();
  std::erase_if(def.events, [](const EventBinding& b) {
    return b.control_id == kMainWindowSelf && b.event == kEventCreated;
  });
  return def;
}
