/*
 * Keeps the main window's controls anchored to its right and bottom edges. Each control's left,
 * top, width or height is set to the window's current width or height minus a fixed margin, and is
 * written through the window kit. on_skin_event ignores the button number it receives.
 */
#include "app/layout_controls.h"

#include "app/main_window_ids.h"
#include "platform/window_kit.h"

static std::int32_t window_width() { return read_property(kMainWindowId, kMainWindowSelf, kPropWidth); }
static std::int32_t window_height() { return read_property(kMainWindowId, kMainWindowSelf, kPropHeight); }

// Margins between the window's edges and the controls.
static constexpr double kReportButtonFromRight = 89;
static constexpr double kQueryButtonFromRight = 167;
static constexpr double kEditboxWidthLess = 185;
static constexpr double kBrowserWidthLess = 34;
static constexpr double kBrowserHeightLess = 105;
static constexpr double kLabelFromBottom = 23;

// Computed in double precision, truncated toward zero; the kit clamps what it is given.
static std::int32_t to_int(double value) { return static_cast<std::int32_t>(value); }

// For example, at width 600 the report button's left is 600 − 89 = 511 and the query button's is
// 433. The two buttons therefore stay 78 apart at any width.
void layout_controls() {
  write_property(kMainWindowId, kButtonEx2, kPropLeft, to_int(window_width() - kReportButtonFromRight));
  write_property(kMainWindowId, kButtonEx1, kPropLeft, to_int(window_width() - kQueryButtonFromRight));
  write_property(kMainWindowId, kEditboxEx1, kPropWidth, to_int(window_width() - kEditboxWidthLess));
  write_property(kMainWindowId, kBrowseboxEx1, kPropWidth, to_int(window_width() - kBrowserWidthLess));
  write_property(kMainWindowId, kBrowseboxEx1, kPropHeight, to_int(window_height() - kBrowserHeightLess));
  write_property(kMainWindowId, kLabelEx1, kPropTop, to_int(window_height() - kLabelFromBottom));
}

void on_skin_event(std::int32_t) {}
