// text_between and replace_all_nocase against slow literal forms built on the character walk and replace_at.
#include <cstdlib>

#include "fuzz_pieces.h"
#include "slow_reference.h"
#include "text/text_between.h"
#include "text/text_ops.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

// Each token in either marker is first replaced by a double quote, with the search starting at 1;
// then the start marker is found from start_pos and the text up to the next end marker is
// returned, or an empty text when either marker is missing.
Text slow_text_between(std::string_view text, Text start_marker, Text end_marker, Pos start_pos, bool nocase) {
  const Text token = "#\xD2\xFD\xBA\xC5";
  for (Text* marker : {&start_marker, &end_marker})
    for (Pos at = slow_find_text(*marker, token, 1, false); at != -1; at = slow_find_text(*marker, token, at + 1, false))
      *marker = replace_at(*marker, at, text_byte_count(token), "\"");
  const Pos p = slow_find_text(text, start_marker, start_pos, nocase);
  if (p == -1) return {};
  // c is the position just past the start marker, where the end marker search begins.
  const Pos c = p + text_byte_count(start_marker);
  const Pos e = slow_find_text(text, end_marker, c, nocase);
  if (e == -1) return {};
  return text_mid(text, c, e - c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzPieces in(data, size, 3);
  // The flags byte is read as signed and halved, so starts run from -64 to 63 and negative ones
  // are tested too; 0xFF gives -1 / 2 = 0, and 0x80 gives -64.
  const Pos start = static_cast<Pos>(static_cast<std::int8_t>(in.flags)) / 2;
  // The low flag bit, which also went into start, chooses case-insensitive matching.
  const bool nocase = in.flags & 1;
  const std::string_view text = in.text(0), first = in.text(1), second = in.text(2);
  check(text_between(text, first, second, start, nocase) ==
        slow_text_between(text, Text(first), Text(second), start, nocase));
  check(replace_all_nocase(text, first, second) == slow_replace_all_nocase(text, first, second));
  return 0;
}
