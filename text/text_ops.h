// The runtime's text operations that every routine stands on. Positions and lengths count bytes and are 1-based;
// a search that finds nothing gives -1. A byte of 0x80 or above followed by another byte is one double-byte
// character, counted from where a scan begins, so no match begins on a second byte. The spaces that trimming and
// removal act on are the ASCII space and the double-byte space A1 A1.
#pragma once

#include <initializer_list>
#include <span>

#include "text/text.h"

// -1, 0 or 1 by unsigned bytes.
int compare_texts(std::string_view a, std::string_view b);

// The texts one after another.
Text concat_texts(std::initializer_list<std::string_view> parts);

// Bytes in the text.
Pos text_byte_count(std::string_view text);

// 1-based position of the first needle at a character start at or after byte `start` (1 or less: byte 1), or -1.
// nocase folds A-Z/a-z only, also on second bytes. An empty needle gives 1 when a byte lies at or after start.
Pos find_text(std::string_view text, std::string_view needle, Pos start = 1, bool nocase = false);

// `count` bytes from 1-based `start`, cut at the end; empty for start < 1, start past the end or count <= 0.
Text text_mid(std::string_view text, Pos start, Pos count);
// First / last min(n, length) bytes; empty for n <= 0.
Text text_left(std::string_view text, Pos n);
Text text_right(std::string_view text, Pos n);

inline constexpr Pos kAllTimes = -1;
// From byte `start` on, replaces each occurrence of `old_text` at a character start by `new_text`, left to right,
// never rescanning inserted text; at most `times` replacements (negative: all). Unchanged for an empty text, an
// empty old_text or a start past the last byte.
Text replace_subtext(std::string_view text, std::string_view old_text, std::string_view new_text = {},
                     Pos start = 1, Pos times = kAllTimes, bool case_sensitive = true);

// Removes min(max(count,0), length-p) bytes after the first p = clamp(start-1, 0, length) bytes and puts new_text
// in their place.
Text replace_at(std::string_view text, Pos start, Pos count, std::string_view new_text = {});

// Pieces between separators (exact bytes, never from a second byte). Empty text: no piece. Inner empty pieces stay,
// an empty piece after the last separator is dropped. Empty separator: the whole text. max > 0 bounds the pieces:
// the first max pieces are given and the rest of the text is left out.
TextList split_text(std::string_view text, std::string_view separator = ",", Pos max = -1);

// Without any ASCII space or A1 A1 (by characters; a trailing lone byte >= 0x80 is dropped).
Text remove_all_spaces(std::string_view text);
// Without the leading and trailing runs of ASCII spaces and A1 A1 (by characters; a lone last byte >= 0x80 is no
// space and stays).
Text trim_both_ends(std::string_view text);

// The text's bytes.
ByteSet to_bytes(std::string_view text);
// The bytes up to the first zero byte, as a text.
Text to_text(std::span<const std::uint8_t> bytes);

// Uppercase hexadecimal without leading zeros.
Text to_hex_text(std::uint32_t value);
// The one-byte text of a byte value; the empty text for 0, since a text holds no zero byte.
Text char_from_code(std::uint8_t code);
// n zero bytes (empty for n <= 0).
ByteSet blank_bytes(Pos n);
// n spaces (empty for n < 1).
Text blank_text(Pos n);
