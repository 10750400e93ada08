// The main window's layout on every size change, and the skin's caption-button handler.
#pragma once

#include <cstdint>

// Moves the two buttons and resizes the edit box and the web view to the window's width, and moves the label and
// resizes the web view to its height; each write reads the window's size anew.
void layout_controls();

// A caption button was pressed; the skin itself minimises, maximises or closes.
void on_skin_event(std::int32_t button_number);
