// A window's compiled-in definition: the window, its controls with their kinds, places, texts and fonts, and the
// table that binds events of the window and its controls to handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "text/text.h"

enum class ControlKind { kWindow, kWindowSkin, kEditbox, kButton, kLabel, kBrowserbox };

enum class TextAlign { kLeft, kCentre };

struct FontDef {
  std::span<const char* const> families;  // UTF-8 family names, the preferred one first
  int pixel_size = 12;
  bool bold = false;
};

struct ControlDef {
  std::int32_t id = 0;
  ControlKind kind = ControlKind::kWindow;
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::string_view text;  // GBK: caption, title or label text
  FontDef font;
  TextAlign align = TextAlign::kLeft;
};

// Event numbers the kit raises.
inline constexpr int kEventCreated = 0;        // window: built, before first shown
inline constexpr int kEventMoved = 3;          // window
inline constexpr int kEventSizeChanged = 4;    // window, minimise and restore included
inline constexpr int kEventClicked = 0;        // button: left button pressed and released on it
inline constexpr int kEventLabelPressed = 4;   // label: left button down; args: packed point, key state
inline constexpr int kEventCaptionPressed = 0; // window skin: left button down on a caption button; arg: its number

using EventHandler = std::function<void(std::span<const std::int32_t> args)>;

struct EventBinding {
  std::int32_t control_id = 0;
  int event = 0;
  EventHandler handler;
};

struct WindowDef {
  std::int32_t id = 0;
  // The window itself comes first (kind kWindow: its id addresses the window as a control, its width and height
  // are the outer size; it opens centred on the primary screen).
  std::span<const ControlDef> controls;
  std::vector<EventBinding> events;
};
