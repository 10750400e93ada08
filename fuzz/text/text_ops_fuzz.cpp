// The runtime's text operations on any text: they must not crash, and their results must agree with the rules.
#include <cstdlib>

#include "fuzz_pieces.h"
#include "slow_reference.h"
#include "text/text_ops.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzPieces in(data, size, 3);
  const std::string_view text = in.text(0);
  const std::string_view needle = in.text(1);
  const std::string_view other = in.text(2);
  const Pos start = static_cast<Pos>(static_cast<std::int8_t>(in.flags)) / 2;
  const bool nocase = in.flags & 1;

  const Pos found = find_text(text, needle, start, nocase);
  check(found == slow_find_text(text, needle, start, nocase));

  // Replacing with the needle itself changes nothing; replacing once changes at most one place.
  check(replace_subtext(text, needle, needle, start) == text);
  const Text once = replace_subtext(text, needle, other, start, 1, !nocase);
  if (found == -1 || needle.empty()) {
    check(once == text);
  } else {
    const Pos first = slow_find_text(text, needle, start, nocase);
    check(once == replace_at(text, first, text_byte_count(needle), other));
  }

  // The pieces joined again give the text back, but for a dropped last empty piece.
  const TextList pieces = split_text(text, needle);
  if (!text.empty() && !needle.empty()) {
    Text joined;
    for (std::size_t i = 0; i < pieces.size(); ++i) joined += (i ? Text(needle) : Text()) + pieces[i];
    check(joined == text || joined + Text(needle) == text);
  }

  const Text trimmed = trim_both_ends(text);
  check(trimmed.size() <= text.size() && text.find(trimmed) != std::string_view::npos);
  check(remove_all_spaces(text).size() <= text.size());
  check(text_mid(text, start, static_cast<Pos>(other.size())).size() <= other.size());
  check(text_left(text, start) + text_right(text, text_byte_count(text) - start) == text || start < 0);
  check(to_text(to_bytes(text)) == text);
  return 0;
}
