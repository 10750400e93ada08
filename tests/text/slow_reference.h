// Slow, literal forms of the text routines, walking character by character, to check the fast ones against.
#pragma once

#include <random>
#include <string>
#include <string_view>

#include "text/text_ops.h"

inline bool slow_equal_at(std::string_view text, std::size_t i, std::string_view needle, bool nocase) {
  if (text.size() - i < needle.size()) return false;
  for (std::size_t k = 0; k < needle.size(); ++k) {
    unsigned char a = static_cast<unsigned char>(text[i + k]), b = static_cast<unsigned char>(needle[k]);
    if (nocase) {
      if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
      if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
    }
    if (a != b) return false;
  }
  return true;
}

// find_text by walking one character at a time from the start byte.
inline Pos slow_find_text(std::string_view text, std::string_view needle, Pos start, bool nocase) {
  const std::size_t from = start <= 1 ? 0 : static_cast<std::size_t>(start - 1);
  if (from >= text.size()) return -1;
  if (needle.empty()) return 1;
  for (std::size_t i = from; i < text.size();) {
    if (slow_equal_at(text, i, needle, nocase)) return static_cast<Pos>(i) + 1;
    i += static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size() ? 2 : 1;
  }
  return -1;
}

// The replace-all loop done literally: replace in place, then search on after the inserted replacement.
inline Text slow_replace_all_nocase(std::string_view text, std::string_view pattern, std::string_view replacement) {
  Text s(text);
  if (pattern.empty()) return s;
  Pos resume = 0;
  for (;;) {
    const Pos b = find_text(s, pattern, resume, true);
    if (b == -1) return s;
    s = replace_at(s, b, text_byte_count(pattern), replacement);
    resume = b + text_byte_count(replacement);
  }
}

// Random texts over a few bytes that make double-byte characters, letters of both cases and near-letters.
inline Text random_text(std::mt19937& random, std::size_t max_length) {
  static constexpr char kBytes[] = {'a', 'A', 'b', 'B', '[', '{', ' ', ',', '"', '\x81', '\xA1', '\xB0', '\xFF', '#'};
  std::uniform_int_distribution<std::size_t> length(0, max_length);
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kBytes - 1);
  Text text(length(random), ' ');
  for (char& c : text) c = kBytes[pick(random)];
  return text;
}
