#include "text/text_between.h"

#include "text/text_ops.h"

namespace {

constexpr std::string_view kQuoteToken = "#\xD2\xFD\xBA\xC5";  // "#引号"

Text unquote_marker(std::string_view marker) { return replace_subtext(marker, kQuoteToken, "\""); }

}  // namespace

Text text_between(std::string_view text, std::string_view start_marker, std::string_view end_marker, Pos start_pos,
                  bool nocase) {
  const Text start = unquote_marker(start_marker);
  const Text end = unquote_marker(end_marker);
  const Pos p = find_text(text, start, start_pos, nocase);
  if (p == kNotFound) return {};
  const Pos c = p + text_byte_count(start);
  // An empty end marker would be "found" at byte 1, before c: no cut.
  const Pos e = find_text(text, end, c, nocase);
  if (e == kNotFound) return {};
  return text_mid(text, c, e - c);
}

Text replace_all_nocase(std::string_view text, std::string_view pattern, std::string_view replacement) {
  // Resuming after each inserted replacement is the same as scanning the original text on from the byte after each
  // match, counting characters afresh there: a single pass does it.
  return replace_subtext(text, pattern, replacement, 1, kAllTimes, false);
}
