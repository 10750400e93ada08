/*
 * Describes the main window as data: one constant table of seven control records, all using one
 * font list, and a table that binds events to the app's handlers. main_window_definition places
 * both tables in a WindowDef under the main window's id, and the kit calls the lambdas when those
 * events fire.
 */
#include "app/main_window_definition.h"

#include <array>

#include "app/layout_controls.h"
#include "app/main_window_ids.h"
#include "app/run_query.h"
#include "app/site_hosts.h"
#include "app/site_links.h"
#include "app/version_gate.h"

// "宋体" first; where it is missing, the installed CJK font draws the texts.
static constexpr std::array<const char*, 4> kSongFamilies{"\xE5\xAE\x8B\xE4\xBD\x93",  // 宋体
                                                          "SimSun", "WenQuanYi Zen Hei", "Noto Sans CJK SC"};
static constexpr FontDef kSong12{kSongFamilies, 12, false};

// The window record's 415 by 394 is the size that layout_controls' margins are measured against
// whenever the window is resized.
static constexpr std::array<ControlDef, 7> kMainWindowControls{{
    {kMainWindowSelf, ControlKind::kWindow, 0, 0, 415, 394, {}, kSong12, TextAlign::kLeft},
    {kSkinWindowEx1, ControlKind::kWindowSkin, 0, 0, 48, 48, "VelquistV1.2 - Tarnix", kSong12, TextAlign::kLeft},
    {kEditboxEx1, ControlKind::kEditbox, 16, 40, 224, 32, {}, kSong12, TextAlign::kLeft},
    {kButtonEx1, ControlKind::kButton, 247, 40, 72, 32, "\xBF\xEC\xCB\xD9\xB2\xE9\xD1\xAF", kSong12,  // 快速查询
     TextAlign::kLeft},
    {kButtonEx2, ControlKind::kButton, 326, 40, 72, 32, "\xCE\xD2\xD2\xAA\xC6\xD8\xB9\xE2", kSong12,  // 我要曝光
     TextAlign::kLeft},
    {kBrowseboxEx1, ControlKind::kBrowserbox, 16, 77, 382, 291, {}, kSong12, TextAlign::kLeft},
    // The label starts left of the window; its text is centred in its whole width.
    {kLabelEx1, ControlKind::kLabel, -104, 372, 384, 16, "Tarnix www." TOOL_SITE_HOST_LITERAL, kSong12,
     TextAlign::kCentre},
}};

WindowDef main_window_definition() {
  WindowDef def;
  def.id = kMainWindowId;
  def.controls = kMainWindowControls;
  // The Created event runs the version gate, which can end the program before the window is used.
  def.events = {
      {kMainWindowSelf, kEventCreated, [](auto) { check_for_update(); }},
      {kMainWindowSelf, kEventSizeChanged, [](auto) { layout_controls(); }},
      {kButtonEx1, kEventClicked, [](auto) { on_query_clicked(); }},
      {kButtonEx2, kEventClicked, [](auto) { open_report_page(); }},
      {kLabelEx1, kEventLabelPressed, [](std::span<const std::int32_t> args) {
         // Missing event arguments default to 0, so a short argument list is never read past its
         // end.
         open_site_link(args.size() > 0 ? args[0] : 0, args.size() > 1 ? args[1] : 0);
       }},
      {kSkinWindowEx1, kEventCaptionPressed, [](std::span<const std::int32_t> args) {
         // An empty argument list passes button number 0.
         on_skin_event(args.empty() ? 0 : args[0]);
       }},
  };
  return def;
}
