/*
 * Gives the runtime the one window definition, loads the main window, and blocks in the message
 * loop while the runtime lives.
 */
#include "app/program_start.h"

#include <vector>

#include "app/main_window_definition.h"
#include "app/main_window_ids.h"
#include "platform/window_kit.h"

int program_start() {
  std::vector<WindowDef> definitions;
  definitions.push_back(main_window_definition());
  const KitRuntime runtime(std::move(definitions));
  load_start_window(kMainWindowId);
  run_message_loop();
  return 0;
}
