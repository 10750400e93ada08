// The main window's definition: the window, its six controls and the handlers bound to their events.
#pragma once

#include "platform/window_def.h"

WindowDef main_window_definition();
