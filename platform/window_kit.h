// The window kit's runtime: windows built from compiled-in definitions, addressed by window id, their controls
// by control id and read or written by property index; events raised to bound handlers; message boxes; ending
// the program.
#pragma once

#include <cstdint>
#include <string_view>

#include "text/text.h"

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

// Task-modal message box (style word: 0 = one OK button, no icon); GBK text and caption. Returns the button:
// 0 OK, 1 Cancel, 2 Abort, 3 Retry, 4 Ignore, 5 Yes, 6 No.
inline constexpr std::string_view kDefaultBoxCaption = "\xD0\xC5\xCF\xA2\xA3\xBA";  // 信息：
int message_box(std::string_view text, int style = 0, std::string_view caption = kDefaultBoxCaption);

// Orderly shutdown, then the end of the process with `exit_code`.
[[noreturn]] void end_program(int exit_code);
