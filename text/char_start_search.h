// The search that every text operation stands on: the first occurrence of a needle that begins at a character
// start, characters being counted from the byte where the search begins.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One needle, prepared once and searched for in as many places as the caller needs.
struct CharStartSearch {
  // `needle` must stay alive while the search is used. nocase folds A-Z/a-z on every byte.
  CharStartSearch(std::string_view needle, bool nocase);

  // 0-based index of the first occurrence at or after `from` that begins at a character start, counting characters
  // from `from`; npos when there is none. The needle must not be empty.
  std::size_t find(std::string_view text, std::size_t from) const;

  std::string_view needle;
  bool nocase;
  std::string folded;  // the needle with A-Z folded to a-z (nocase only)
};

// True for a byte that starts a double-byte character when a byte follows it.
inline bool is_high_byte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Length of the character that begins at `i`: 2 for a high byte followed by another byte, else 1.
inline std::size_t char_length_at(std::string_view text, std::size_t i) {
  return is_high_byte(text[i]) && i + 1 < text.size() ? 2 : 1;
}
