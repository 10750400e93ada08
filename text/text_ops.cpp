/*
 * Implements the byte-position text routines on top of CharStartSearch, so that every search,
 * replace and split finds only matches that begin at a character start counted from where the scan
 * begins. Public positions are 1-based and are converted with start_index. Results are built as
 * new texts. Trimming and space removal walk the text character by character, so an A1 byte
 * serving as a second byte is never read as the start of a space.
 */
#include "text/text_ops.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "text/char_start_search.h"

namespace {

// 0-based index of byte `start` (1-based; 1 or less means byte 1).
std::size_t start_index(Pos start) { return start <= 1 ? 0 : static_cast<std::size_t>(start - 1); }

bool is_double_byte_space(std::string_view text, std::size_t i) {
  return text[i] == '\xA1' && i + 1 < text.size() && text[i + 1] == '\xA1';  // "　" (A1 A1)
}

// Length of the space character (ASCII space or A1 A1) that begins at i, or 0 for any other character.
std::size_t space_length_at(std::string_view text, std::size_t i) {
  if (text[i] == ' ') return 1;
  return is_double_byte_space(text, i) ? 2 : 0;
}

}  // namespace

// Reduces the sign of compare to exactly -1, 0 or 1.
int compare_texts(std::string_view a, std::string_view b) {
  const int c = a.compare(b);  // char_traits<char> compares as unsigned char
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Text concat_texts(std::initializer_list<std::string_view> parts) {
  std::size_t total = 0;
  for (std::string_view part : parts) total += part.size();
  Text out;
  out.reserve(total);
  for (std::string_view part : parts) out.append(part);
  return out;
}

Pos text_byte_count(std::string_view text) { return static_cast<Pos>(text.size()); }

Pos find_text(std::string_view text, std::string_view needle, Pos start, bool nocase) {
  const std::size_t from = start_index(start);
  if (from >= text.size()) return kNotFound;
  // Checked after the range test, so an empty needle gives 1 rather than start, yet gives -1 when
  // start is past the last byte; for example, find_text("abc", "", 3) is 1.
  if (needle.empty()) return 1;
  const std::size_t at = CharStartSearch(needle, nocase).find(text, from);
  return at == std::string_view::npos ? kNotFound : static_cast<Pos>(at) + 1;
}

Text text_mid(std::string_view text, Pos start, Pos count) {
  const Pos length = text_byte_count(text);
  // Example: "abcdef" with start 5 and count 10 takes min(10, 6 - 5 + 1) = 2 bytes, giving "ef".
  if (start < 1 || start > length || count <= 0) return {};
  return Text(text.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(std::min(count, length - start + 1))));
}

Text text_left(std::string_view text, Pos n) {
  if (n <= 0) return {};
  return Text(text.substr(0, static_cast<std::size_t>(std::min(n, text_byte_count(text)))));
}

Text text_right(std::string_view text, Pos n) {
  if (n <= 0) return {};
  const std::size_t take = static_cast<std::size_t>(std::min(n, text_byte_count(text)));
  return Text(text.substr(text.size() - take));
}

Text replace_subtext(std::string_view text, std::string_view old_text, std::string_view new_text, Pos start, Pos times,
                     bool case_sensitive) {
  const std::size_t from = start_index(start);
  if (text.empty() || old_text.empty() || from >= text.size() || times == 0) return Text(text);
  const CharStartSearch search(old_text, !case_sensitive);
  // Each search counts characters afresh from the byte after the last replaced occurrence.
  std::vector<std::size_t> occurrences;
  // Each search resumes at the end of the last match, so overlapping occurrences are skipped: in
  // "aaa", old_text "aa" has one occurrence at index 0, since the next search starts at index 2.
  for (std::size_t pos = from; times < 0 || static_cast<Pos>(occurrences.size()) < times;) {
    const std::size_t at = search.find(text, pos);
    if (at == std::string_view::npos) break;
    occurrences.push_back(at);
    pos = at + old_text.size();
  }
  // Built in one allocation of the exact size.
  Text out;
  out.reserve(text.size() - occurrences.size() * old_text.size() + occurrences.size() * new_text.size());
  std::size_t pos = 0;
  for (const std::size_t at : occurrences) {
    out.append(text.substr(pos, at - pos));
    out.append(new_text);
    pos = at + old_text.size();
  }
  out.append(text.substr(pos));
  return out;
}

Text replace_at(std::string_view text, Pos start, Pos count, std::string_view new_text) {
  const std::size_t p = std::min(start_index(start), text.size());
  // Example: "abcdef" with start 3, count 2 and new_text "X" gives p = 2 and removed = 2, so the
  // result is "abXef"; a start past the end appends.
  const std::size_t removed = count <= 0 ? 0 : std::min(static_cast<std::size_t>(count), text.size() - p);
  return concat_texts({text.substr(0, p), new_text, text.substr(p + removed)});
}

TextList split_text(std::string_view text, std::string_view separator, Pos max) {
  TextList pieces;
  if (text.empty()) return pieces;
  if (separator.empty()) return {Text(text)};
  const CharStartSearch search(separator, false);
  std::size_t pos = 0;
  // Example: "a,,b," gives "a", "", "b", because the search from index 5 finds nothing and no
  // bytes remain for a last piece. With max 2, only "a" and "" are given and "b," is left out.
  while (max <= 0 || static_cast<Pos>(pieces.size()) < max) {
    const std::size_t at = search.find(text, pos);
    if (at == std::string_view::npos) {
      if (pos < text.size()) pieces.emplace_back(text.substr(pos));  // an empty last piece is dropped
      break;
    }
    pieces.emplace_back(text.substr(pos, at - pos));
    pos = at + separator.size();
  }
  return pieces;
}

Text remove_all_spaces(std::string_view text) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (is_high_byte(text[i]) && i + 1 == text.size()) break;  // a lone last high byte is dropped
    const std::size_t space = space_length_at(text, i);
    // A space is skipped whole, and any other character of one or two bytes is copied whole, so a
    // second byte of A1 is never taken for the start of a space.
    const std::size_t length = space ? space : char_length_at(text, i);
    if (!space) out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

Text trim_both_ends(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t space = space_length_at(text, i);
    if (!space) break;
    i += space;
  }
  const std::size_t begin = i;
  std::size_t end = begin;  // end of the last character that is no space
  while (i < text.size()) {
    const std::size_t space = space_length_at(text, i);
    // Example: A1 A1 "ab" A1 A1 gives begin 2 and end 4 after "b", so the result is "ab"; trailing
    // spaces advance i but never end.
    i += space ? space : char_length_at(text, i);
    if (!space) end = i;
  }
  return Text(text.substr(begin, end - begin));
}

ByteSet to_bytes(std::string_view text) { return ByteSet(text.begin(), text.end()); }

Text to_text(std::span<const std::uint8_t> bytes) {
  const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return Text(bytes.begin(), zero);
}

Text to_hex_text(std::uint32_t value) {
  char digits[8];
  // Eight chars hold the largest value, FFFFFFFF. to_chars writes lowercase digits, which the next
  // line turns into uppercase.
  const auto end = std::to_chars(digits, digits + sizeof digits, value, 16).ptr;
  std::transform(digits, end, digits, [](char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; });
  return Text(digits, end);
}

Text char_from_code(std::uint8_t code) { return code == 0 ? Text() : Text(1, static_cast<char>(code)); }

ByteSet blank_bytes(Pos n) { return n <= 0 ? ByteSet() : ByteSet(static_cast<std::size_t>(n), 0); }

Text blank_text(Pos n) { return n < 1 ? Text() : Text(static_cast<std::size_t>(n), ' '); }
