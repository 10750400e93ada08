// The program's start routine.
#pragma once

// Initialises the runtime, loads and shows the main window, runs the message loop until the last window has
// gone, and returns 0.
int program_start();
