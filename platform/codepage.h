// Conversion between a code page's bytes and UTF-16, with the semantics of the original platform's two calls.
//
// Code page 0 is the ANSI code page, which is 936 here; 936 is GBK with the original platform's tables (0x80 is
// U+20AC, 0xFF is U+F8F5, the user-defined areas are the private use area); 65001 is UTF-8. Any other code page,
// and any flags but 0, fail. A source length of -1 converts the source up to and including its terminator (a zero
// byte or a zero unit); a source length of 0 or below -1, or no source, fails. A destination size of 0 measures:
// the size needed is returned and nothing is written. A destination too small for the whole result is filled with
// as much of it as fits and the call fails. A failure returns 0.
//
// Decoding never fails on the bytes: in 936, a lead byte (0x81-0xFE) followed by a byte that cannot trail it
// (below 0x40, 0x7F or 0xFF) becomes one U+003F for both bytes, a lead byte last in the source or before a zero
// byte one U+003F; invalid UTF-8 becomes U+FFFD. Encoding never fails on the units: in 936 a character without a
// code becomes "?" for each of its UTF-16 units (U+1F600 gives "??"), no nearest look-alike being chosen; in UTF-8
// an unpaired surrogate becomes U+FFFD.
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
