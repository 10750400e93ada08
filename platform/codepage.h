// Conversion between a code page's bytes and UTF-16, with the semantics of the original platform's two
// conversion calls. Code page 0 is the ANSI code page (936 here); 936 is GBK with the original platform's tables;
// 65001 is UTF-8; any other code page fails. A source length of -1 converts up to and including the terminator;
// a destination size of 0 returns the size needed; too small a destination, or no source, fails with 0.
#pragma once

inline constexpr unsigned kCpAnsi = 0;
inline constexpr unsigned kCpGbk = 936;
inline constexpr unsigned kCpUtf8 = 65001;

// Bytes to UTF-16 units; the number of units written (or needed), 0 on failure.
int multi_byte_to_wide_char(unsigned code_page, unsigned flags, const char* src, int src_len, char16_t* dst,
                            int dst_units);

// UTF-16 units to bytes; the number of bytes written (or needed), 0 on failure.
int wide_char_to_multi_byte(unsigned code_page, unsigned flags, const char16_t* src, int src_len, char* dst,
                            int dst_bytes);
