// The kit's controls as Qt widgets: edit box, button, link label, browser box; the window skin attaches itself
// to the window and has no widget of its own.
#pragma once

#include <QFont>
#include <QWidget>

#include "platform/window_def.h"

class KitWindow;
struct ControlSlot;

// The widget for the control, a child of the window placed at its stored place, or null for a control without one.
QWidget* create_control_widget(KitWindow& window, ControlSlot& slot);

// The font of a definition: its families in order (the first installed one wins), pixel size, weight.
QFont kit_font(const FontDef& def);
