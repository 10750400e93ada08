/*
 * Table-driven checks of the text routines' edge cases. They cover 1-based positions at and past
 * either end, empty inputs, case folding limited to A-Z/a-z, and double-byte characters, where a
 * byte of 0x80 or above takes the byte after it, so no match starts on a second byte. Each table
 * row holds the inputs and the expected result, and a failing row prints its inputs. kHuge and
 * kTiny push position and count arguments to the limits of Pos.
 */
#include "text/text_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr Pos kHuge = std::numeric_limits<Pos>::max();
constexpr Pos kTiny = std::numeric_limits<Pos>::min();

// expected is the 1-based position of the first match, or -1 when there is none.
struct FindCase {
  const char* text;
  const char* needle;
  Pos start;
  bool nocase;
  Pos expected;
};

// A start below 1 acts as 1, and a start past the last byte finds nothing. For example, in
// "abcabc" a start of 6 finds the c at 6, while 7 gives -1.
TEST(FindText, PositionsStartsAndCase) {
  const FindCase cases[] = {
      {"abcabc", "c", 1, false, 3},
      {"abcabc", "c", 4, false, 6},
      {"abcabc", "c", 6, false, 6},
      {"abcabc", "c", 7, false, -1},
      {"abcabc", "c", 0, false, 3},
      {"abcabc", "c", -5, false, 3},
      {"abcabc", "c", kTiny, false, 3},
      {"abcabc", "c", kHuge, false, -1},
      {"abc", "abcd", 1, false, -1},
      {"abc", "bc", 1, false, 2},
      // the empty needle: 1 whenever a byte lies at or after start
      {"abc", "", 1, false, 1},
      {"abc", "", 3, false, 1},
      {"abc", "", 4, false, -1},
      {"abc", "", -2, false, 1},
      {"", "", 1, false, -1},
      {"", "a", 1, false, -1},
      // case folding touches A-Z/a-z only
      {"xHeLLo", "hello", 1, true, 2},
      {"xHeLLo", "hello", 1, false, -1},
      {"a[b", "{", 1, true, -1},
      {"a@b", "`", 1, true, -1},
      {"0123456789abcdefghXyZ", "xyz", 1, true, 19},
      {"0123456789abcdefghXyZ", "XYZ", 1, false, -1},
      {"<IMG SRC=\"x\"", "<img src=\"", 1, true, 1},
  };
  for (const FindCase& c : cases)
    EXPECT_EQ(find_text(c.text, c.needle, c.start, c.nocase), c.expected)
        << '"' << c.text << "\" / \"" << c.needle << "\" from " << c.start << (c.nocase ? " nocase" : "");
}

// Characters are counted from start, so the byte at start always begins one. In B0 B0 B0 B0 B0 41
// read from byte 1 the pairs are B0B0, B0B0, B041, the 41 is a second byte, and the result is -1.
// From byte 2 they are B0B0, B0B0, then a lone 41 at byte 6.
TEST(FindText, NeverMatchesFromASecondByteCountingFromStart) {
  const FindCase cases[] = {
      {"\xB0\x41\x41", "A", 1, false, 3},   // B0 41 is one character
      {"\xB0\x41\x41", "A", 2, false, 2},   // counted from byte 2, byte 2 starts a character
      {"\xB0\x61\x61", "A", 1, true, 3},
      {"\xB0\x41", "A", 1, false, -1},
      {"\xB0\xB0\xB0\xB0\xB0\x41", "A", 1, false, -1},  // B0B0 B0B0 B041
      {"\xB0\xB0\xB0\xB0\x41", "A", 1, false, 5},       // B0B0 B0B0 41
      {"\xB0\xB0\xB0\xB0\xB0\x41", "A", 2, false, 6},
      {"a\xB0\xB0\xB0", "\xB0\xB0", 1, false, 2},
      {"\xB0\xB0\xB0", "\xB0", 2, false, 2},
      {"\xB0\x61", "\xB0\x41", 1, true, 1},  // letters fold on a second byte too
      {"\xD6\xD0\xCE\xC4", "\xD0\xCE", 1, false, -1},
      {"x\xD6\xD0\xCE\xC4", "\xD0\xCE", 1, false, -1},
      {"\xC4\xE3\xBA\xC3\xC4\xE3", "\xC4\xE3", 3, false, 5},
      {"\xC4\xE3\xBA\xC3\xC4\xE3", "\xC4\xE3", 2, false, -1},  // from byte 2 the pairs shift
  };
  for (const FindCase& c : cases)
    EXPECT_EQ(find_text(c.text, c.needle, c.start, c.nocase), c.expected)
        << "needle \"" << c.needle << "\" from " << c.start;
}

// Positions are 1-based and count bytes. Unlike find_text, a start below 1 gives an empty result
// rather than acting as 1, while a length running past the end stops at the last byte. Negative
// lengths for text_left and text_right also give an empty result.
TEST(CutText, MidLeftRight) {
  EXPECT_EQ(text_mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(text_mid("abcdef", 5, 10), "ef");
  EXPECT_EQ(text_mid("abcdef", 5, kHuge), "ef");
  EXPECT_EQ(text_mid("abcdef", 0, 3), "");
  EXPECT_EQ(text_mid("abcdef", 7, 1), "");
  EXPECT_EQ(text_mid("abcdef", 2, 0), "");
  EXPECT_EQ(text_mid("abcdef", kTiny, kHuge), "");
  EXPECT_EQ(text_mid("\xD6\xD0\xCE\xC4", 2, 2), "\xD0\xCE");  // may cut a character in two
  EXPECT_EQ(text_left("abc", 2), "ab");
  EXPECT_EQ(text_left("abc", 9), "abc");
  EXPECT_EQ(text_left("abc", 0), "");
  EXPECT_EQ(text_left("abc", kTiny), "");
  EXPECT_EQ(text_right("abc", 2), "bc");
  EXPECT_EQ(text_right("abc", kHuge), "abc");
  EXPECT_EQ(text_right("abc", -1), "");
}

// A times of kAllTimes replaces every occurrence and 0 replaces none. When case_sensitive is
// false, letters fold as in find_text.
struct ReplaceCase {
  const char* text;
  const char* old_text;
  const char* new_text;
  Pos start;
  Pos times;
  bool case_sensitive;
  const char* expected;
};

// Bytes before start are kept as they are. For example, "xaxbx" from 3 keeps "xa" and removes both
// later x, giving "xab". A start of -4 acts as 1. Matches are taken left to right without overlap,
// and inserted text is not searched again.
TEST(ReplaceSubtext, StartTimesCaseAndCharacters) {
  const ReplaceCase cases[] = {
      {"aXbxc", "x", "-", 1, kAllTimes, true, "aXb-c"},
      {"aXbxc", "x", "-", 1, kAllTimes, false, "a-b-c"},
      {"xaxbx", "x", "", 1, 1, true, "axbx"},
      {"xaxbx", "x", "", 1, 0, true, "xaxbx"},
      {"xaxbx", "x", "", 3, kAllTimes, true, "xab"},
      {"xaxbx", "x", "", -4, 2, true, "abx"},
      {"xaxbx", "x", "y", 6, kAllTimes, true, "xaxbx"},
      {"xaxbx", "x", "y", kHuge, kAllTimes, true, "xaxbx"},
      {"xaxbx", "", "y", 1, kAllTimes, true, "xaxbx"},
      {"", "x", "y", 1, kAllTimes, true, ""},
      {"aaa", "aa", "b", 1, kAllTimes, true, "ba"},      // no overlaps
      {"ab", "a", "aa", 1, kAllTimes, true, "aab"},      // inserted text is not scanned
      {"\xB0\x61\x61", "a", "X", 1, kAllTimes, true, "\xB0\x61X"},
      {"\xB0\x61\x61", "A", "X", 1, kAllTimes, false, "\xB0\x61X"},
      // after a replaced occurrence characters are counted afresh
      {"a\xB0\x61", "a", "", 1, kAllTimes, true, "\xB0\x61"},
      {"\xB0\xB0\xB0\xB0", "\xB0", "", 2, kAllTimes, true, "\xB0"},
  };
  for (const ReplaceCase& c : cases)
    EXPECT_EQ(replace_subtext(c.text, c.old_text, c.new_text, c.start, c.times, c.case_sensitive), c.expected)
        << c.text << " / " << c.old_text << " from " << c.start << " times " << c.times;
}

// start is 1-based: values below 1 act as 1, and values past the end append. A negative count
// removes nothing, so "X" is inserted before byte 2. A count past the end removes up to the last
// byte.
TEST(ReplaceAt, ClampsStartAndCount) {
  EXPECT_EQ(replace_at("abcdef", 3, 2, "XY"), "abXYef");
  EXPECT_EQ(replace_at("abcdef", 3, 2), "abef");
  EXPECT_EQ(replace_at("abcdef", 0, 1, "X"), "Xbcdef");
  EXPECT_EQ(replace_at("abcdef", kTiny, 1, "X"), "Xbcdef");
  EXPECT_EQ(replace_at("abcdef", 7, 3, "X"), "abcdefX");
  EXPECT_EQ(replace_at("abcdef", kHuge, kHuge, "X"), "abcdefX");
  EXPECT_EQ(replace_at("abcdef", 2, -1, "X"), "aXbcdef");
  EXPECT_EQ(replace_at("abcdef", 5, kHuge, "X"), "abcdX");
  EXPECT_EQ(replace_at("", 1, 1, "X"), "X");
}

// A max of -1 or 0 gives every piece; a positive max keeps only the first max pieces.
struct SplitCase {
  const char* text;
  const char* separator;
  Pos max;
  TextList expected;
};

// Empty text gives no pieces, and an empty separator returns the whole text. A single trailing
// separator adds no empty last piece, but "a,," still yields "a" and "". In "a:::b" the "::" is
// matched at byte 2, which leaves ":b".
TEST(SplitText, PiecesAndEmptyPieces) {
  const SplitCase cases[] = {
      {"a,b,c", ",", -1, {"a", "b", "c"}},
      {"", ",", -1, {}},
      {"abc", ",", -1, {"abc"}},
      {",a", ",", -1, {"", "a"}},
      {"a,,b", ",", -1, {"a", "", "b"}},
      {"a,", ",", -1, {"a"}},
      {"a,,", ",", -1, {"a", ""}},
      {",", ",", -1, {""}},
      {"a,b", "", -1, {"a,b"}},
      {"a::b::", "::", -1, {"a", "b"}},
      {"a:::b", "::", -1, {"a", ":b"}},
      {"\xB0,x,y", ",", -1, {"\xB0,x", "y"}},  // B0 2C is one character
      {"a,b,c", ",", 2, {"a", "b"}},
      {"a,b,c", ",", 0, {"a", "b", "c"}},
  };
  for (const SplitCase& c : cases) EXPECT_EQ(split_text(c.text, c.separator, c.max), c.expected) << c.text;
}

// Only the ASCII space and the double-byte A1A1 count as spaces; tab, CR and LF stay.
TEST(Spaces, RemoveAllByCharacters) {
  EXPECT_EQ(remove_all_spaces(" a b "), "ab");
  EXPECT_EQ(remove_all_spaces("\xA1\xA1x\xA1\xA1y"), "xy");
  EXPECT_EQ(remove_all_spaces("a\tb\r\n"), "a\tb\r\n");
  EXPECT_EQ(remove_all_spaces("\xB0\xA1\xA1"), "\xB0\xA1");  // B0A1, then a lone A1
  EXPECT_EQ(remove_all_spaces("x\xB0"), "x");                // a lone last high byte is dropped
  EXPECT_EQ(remove_all_spaces("\xB0 x"), "\xB0 x");          // B0 20 is one character
  EXPECT_EQ(remove_all_spaces(""), "");
}

// Spaces are checked whole characters at a time from each end. Unlike remove_all_spaces, a lone
// high byte at the end is kept.
TEST(Spaces, TrimBothEndsByCharacters) {
  EXPECT_EQ(trim_both_ends("  a b  "), "a b");
  EXPECT_EQ(trim_both_ends("\xA1\xA1 a\xA1\xA1 b \xA1\xA1"), "a\xA1\xA1 b");
  EXPECT_EQ(trim_both_ends("  \xA1\xA1 "), "");
  EXPECT_EQ(trim_both_ends("\tA\r\n"), "\tA\r\n");
  EXPECT_EQ(trim_both_ends("\xB0\xA1\xA1 "), "\xB0\xA1\xA1 ");  // B0A1, then A1 20: no space at the end
  EXPECT_EQ(trim_both_ends(" x\xB0"), "x\xB0");
  EXPECT_EQ(trim_both_ends(""), "");
}

// to_text stops at the first zero byte, so a leading zero gives an empty text.
TEST(Bytes, ToBytesAndToText) {
  EXPECT_EQ(to_bytes("a\xD6"), (ByteSet{0x61, 0xD6}));
  EXPECT_TRUE(to_bytes("").empty());
  const ByteSet with_zero{0x61, 0x00, 0x62};
  EXPECT_EQ(to_text(with_zero), "a");
  EXPECT_EQ(to_text(ByteSet{0x00, 0x61}), "");
  EXPECT_EQ(to_text(ByteSet{}), "");
  EXPECT_EQ(to_text(ByteSet{0xD6, 0xD0}), "\xD6\xD0");
}

// compare_texts returns only -1, 0 or 1. to_hex_text writes uppercase digits with no leading
// zeros. char_from_code(0) and non-positive blank counts give empty results, and text_byte_count
// counts bytes, not characters.
TEST(Misc, CompareConcatHexCodesBlanks) {
  EXPECT_EQ(compare_texts("a", "b"), -1);
  EXPECT_EQ(compare_texts("b", "a"), 1);
  EXPECT_EQ(compare_texts("ab", "ab"), 0);
  EXPECT_EQ(compare_texts("", "a"), -1);
  EXPECT_EQ(compare_texts("ab", "a"), 1);
  EXPECT_EQ(compare_texts("\x80", "a"), 1);  // bytes compare unsigned
  EXPECT_EQ(concat_texts({"a", "", "bc", "\xD6\xD0"}), "abc\xD6\xD0");
  EXPECT_EQ(concat_texts({}), "");
  EXPECT_EQ(to_hex_text(0), "0");
  EXPECT_EQ(to_hex_text(10), "A");
  EXPECT_EQ(to_hex_text(255), "FF");
  EXPECT_EQ(to_hex_text(0xFFFFFFFFu), "FFFFFFFF");
  EXPECT_EQ(char_from_code(0x41), "A");
  EXPECT_EQ(char_from_code(0xD6), "\xD6");
  EXPECT_EQ(char_from_code(0), "");
  EXPECT_EQ(blank_bytes(3), ByteSet(3, 0));
  EXPECT_TRUE(blank_bytes(0).empty());
  EXPECT_TRUE(blank_bytes(kTiny).empty());
  EXPECT_EQ(blank_text(2), "  ");
  EXPECT_EQ(blank_text(0), "");
  EXPECT_EQ(text_byte_count("\xD6\xD0x"), 3);
}

}  // namespace
