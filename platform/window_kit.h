// The window kit's runtime: windows built from compiled-in definitions, addressed by window id, their controls
// by control id and read or written by property index; events raised to bound handlers; message boxes; ending
// the program.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/window_def.h"
#include "text/text.h"

// The runtime for the life of the program: the application object and the window definitions. One at a time;
// it lives on the stack of the program's start routine. Fails fatally (box, exit -1) when no display can be
// opened or the definitions cannot be read.
class KitRuntime {
 public:
  explicit KitRuntime(std::vector<WindowDef> definitions);
  ~KitRuntime();
  KitRuntime(const KitRuntime&) = delete;
  KitRuntime& operator=(const KitRuntime&) = delete;
  const WindowDef* find_definition(std::int32_t window_id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Builds the window hidden at its centred place with all its controls, raises events 0 (created), 3 (moved) and
// 4 (size changed) in this order, then shows it. Stops when a handler destroyed or closed the window. A window id
// without a definition, or a window that cannot be created, fails fatally.
void load_start_window(std::int32_t window_id);

// Dispatches messages until the last window is gone; returns at once when there is none.
void run_message_loop();

enum PropertyIndex : int { kPropLeft = 0, kPropTop = 1, kPropWidth = 2, kPropHeight = 3, kPropText = 8 };

// Integer properties (0 left, 1 top, 2 width, 3 height). Writes clamp positions to -32627..32627 and sizes to
// 0..32627; a control without a native widget yet keeps the stored value. Unknown window/control: read 0, write
// nothing.
std::int32_t read_property(std::int32_t window_id, std::int32_t control_id, int index);
void write_property(std::int32_t window_id, std::int32_t control_id, int index, std::int32_t value);

// Property 8, the control's own text as GBK: the edit box's content, a caption, the label's text, the browser
// box's address (writing it loads the address: an existing local file as that file, else as a URL; every write
// loads again).
Text read_text_property(std::int32_t window_id, std::int32_t control_id, int index);
void write_text_property(std::int32_t window_id, std::int32_t control_id, int index, std::string_view text);

// Message-box style word: buttons in the low four bits, icon, modality.
inline constexpr int kBoxOk = 0x0;
inline constexpr int kBoxOkCancel = 0x1;
inline constexpr int kBoxAbortRetryIgnore = 0x2;
inline constexpr int kBoxYesNoCancel = 0x3;
inline constexpr int kBoxYesNo = 0x4;
inline constexpr int kBoxRetryCancel = 0x5;
inline constexpr int kBoxIconStop = 0x10;
inline constexpr int kBoxIconQuestion = 0x20;
inline constexpr int kBoxIconWarning = 0x30;
inline constexpr int kBoxIconInformation = 0x40;
inline constexpr int kBoxSystemModal = 0x1000;
inline constexpr int kBoxTaskModal = 0x2000;

// Buttons a box returns.
enum BoxButton : int { kBoxResultOk = 0, kBoxResultCancel, kBoxResultAbort, kBoxResultRetry, kBoxResultIgnore,
                       kBoxResultYes, kBoxResultNo };

// Task-modal message box (style word: 0 = one OK button, no icon); GBK text and caption. Returns the button:
// 0 OK, 1 Cancel, 2 Abort, 3 Retry, 4 Ignore, 5 Yes, 6 No. Without an application object the box is not shown:
// its caption and text go to standard error and its first button is returned.
inline constexpr std::string_view kDefaultBoxCaption = "\xD0\xC5\xCF\xA2\xA3\xBA";  // 信息：
int message_box(std::string_view text, int style = 0, std::string_view caption = kDefaultBoxCaption);

// Orderly shutdown (every window released, output flushed), then the end of the process with `exit_code`.
[[noreturn]] void end_program(int exit_code);

// The two fatal start-up failures: box "错误" with the stop icon (or, without a display, standard error), then
// exit code -1.
[[noreturn]] void fail_start(std::string_view message);
