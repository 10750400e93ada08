/*
 * Checks the two code-page conversion calls against exact expectations. It covers decoding and
 * encoding of single texts, the '?' and U+FFFD replacements for what cannot be converted, a round
 * trip over every double-byte pair, lengths of -1 with too-small buffers, refused arguments, and
 * long input. Most cases go through decode and encode. Each of those measures with a null buffer
 * and zero size, then converts into a buffer of exactly that size and expects the same count back.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Whole conversions through a measured buffer, the way every caller uses the two calls.
std::u16string decode(unsigned code_page, const std::string& bytes) {
  // Null output with zero size asks only for the count. Empty input means a length of 0, which the
  // calls refuse with 0 (see InvalidCallsFail), so the result is an empty string.
  const int units = multi_byte_to_wide_char(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<std::size_t>(units), u'\0');
  // A zero count, from empty input or a refused call, ends here with an empty result and no second
  // call.
  if (units > 0) {
    EXPECT_EQ(multi_byte_to_wide_char(code_page, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), units),
              units);
  }
  return out;
}

std::string encode(unsigned code_page, const std::u16string& units) {
  const int bytes = wide_char_to_multi_byte(code_page, 0, units.data(), static_cast<int>(units.size()), nullptr, 0);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  // Same guard as in decode: a zero measured length skips the conversion call.
  if (bytes > 0) {
    EXPECT_EQ(wide_char_to_multi_byte(code_page, 0, units.data(), static_cast<int>(units.size()), out.data(), bytes),
              bytes);
  }
  return out;
}

struct DecodeCase {
  unsigned code_page;
  std::string bytes;
  std::u16string expected;
};

// Code page 0 decodes like 936 in these cases. In 936, a lead byte followed by a byte that cannot
// trail it (0x30, 0x7F, 0xFF), or a lead byte at the end, becomes one '?'. The next byte is then
// decoded on its own, which is how the zero byte survives. In 65001, a stray byte or a cut-off
// sequence becomes one U+FFFD.
TEST(MultiByteToWideChar, TablesAndUndecodableBytes) {
  const DecodeCase cases[] = {
      {936, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
      {0, "\xD6\xD0\xCE\xC4", u"\u4E2D\u6587"},
      {936, "\x80", u"\u20AC"},
      {936, "\xFF", u"\uF8F5"},
      {936, "\xAA\xA1", u"\uE000"},      // user-defined area
      {936, "\xA1\xA1", u"\u3000"},
      {936, "\x81\x40", u"\u4E02"},
      {936, "\x81\x30x", u"?x"},        // a lead byte and a byte that cannot trail it: one "?"
      {936, "\x81\x7Fx", u"?x"},
      {936, "\x81\xFFx", u"?x"},
      {936, "a\x81", u"a?"},            // a lead byte at the end
      {936, std::string("\x81\0b", 3), std::u16string(u"?\0b", 3)},  // a zero byte is never swallowed
      {65001, "\xE4\xB8\xAD", u"\u4E2D"},
      {65001, "\xF0\x9F\x98\x80", u"\U0001F600"},
      {65001, "a\xFF" "b", u"a\uFFFDb"},
      {65001, "\xE4\xB8", u"\uFFFD"},
  };
  // On failure the code page and the raw bytes are printed, so the failing case can be told apart.
  for (const DecodeCase& c : cases) EXPECT_EQ(decode(c.code_page, c.bytes), c.expected) << c.code_page << " " << c.bytes;
}

struct EncodeCase {
  unsigned code_page;
  std::u16string units;
  std::string expected;
};

TEST(WideCharToMultiByte, TablesAndUnencodableCharacters) {
  const EncodeCase cases[] = {
      {936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
      {0, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
      {936, u"\u20AC\uF8F5\uE000", "\x80\xFF\xAA\xA1"},
      {936, u"a\U0001F600b", "a??b"},    // one "?" per UTF-16 unit
      {936, u"\u00B2", "?"},             // no look-alike ("2") is chosen
      {936, u"\u00AD", "?"},
      {936, std::u16string(1, u'\xD800'), "?"},
      {65001, u"\u4E2D", "\xE4\xB8\xAD"},
      {65001, u"\U0001F600", "\xF0\x9F\x98\x80"},
      {65001, std::u16string(u"a\xDC00", 2), "a\xEF\xBF\xBD"},
  };
  for (const EncodeCase& c : cases) EXPECT_EQ(encode(c.code_page, c.units), c.expected) << c.code_page;
}

// Lead bytes 0x81–0xFE are crossed with trail bytes 0x40–0xFE. Trail 0x7F is skipped because
// decode rejects it (see the 0x81 0x7F case). Every pair must decode to one unit and encode back
// to itself, so no two pairs in this range share a unit. ASSERT stops at the first bad pair rather
// than reporting thousands.
TEST(CodePageCalls, EveryDoubleByteCodeRoundTrips) {
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const std::u16string units = decode(936, pair);
      ASSERT_EQ(units.size(), 1u) << lead << " " << trail;
      ASSERT_EQ(encode(936, units), pair) << lead << " " << trail;
    }
}

TEST(CodePageCalls, TerminatorMeasureAndRoom) {
  const char* text = "\xD6\xD0x";
  // With length -1 the input is read through its zero byte: the pair gives one unit, 'x' one, and
  // the terminator one, so 3.
  EXPECT_EQ(multi_byte_to_wide_char(936, 0, text, -1, nullptr, 0), 3);  // the terminator counts
  char16_t room[3] = {u'#', u'#', u'#'};
  EXPECT_EQ(multi_byte_to_wide_char(936, 0, text, -1, room, 3), 3);
  EXPECT_EQ(std::u16string(room, 3), std::u16string(u"\u4E2Dx\0", 3));
  char16_t small[2] = {u'#', u'#'};
  // A two-unit buffer cannot take the terminator. The call returns 0, yet the two units that fit
  // are already written.
  EXPECT_EQ(multi_byte_to_wide_char(936, 0, text, -1, small, 2), 0);   // too small: fails, keeps what fits
  EXPECT_EQ(std::u16string(small, 2), u"\u4E2Dx");

  const char16_t* units = u"\u4E2Dx";
  // Encoding back gives two bytes for the unit, one for 'x' and one for the terminator, so 4.
  EXPECT_EQ(wide_char_to_multi_byte(936, 0, units, -1, nullptr, 0), 4);
  char bytes[4] = {'#', '#', '#', '#'};
  EXPECT_EQ(wide_char_to_multi_byte(936, 0, units, -1, bytes, 4), 4);
  EXPECT_EQ(std::string(bytes, 4), std::string("\xD6\xD0x\0", 4));
  char one[1] = {'#'};
  // In 65001 the first unit needs three bytes, but there is room for one. The call fails with 0
  // and leaves the first byte of the sequence in the buffer.
  EXPECT_EQ(wide_char_to_multi_byte(65001, 0, units, -1, one, 1), 0);
  EXPECT_EQ(one[0], '\xE4');
}

// Each call breaks one rule, and all return 0: null input, zero length, a length below -1, null
// output with nonzero size, negative size, code pages 1252 and 437, and flag value 8.
TEST(CodePageCalls, InvalidCallsFail) {
  char16_t units[4];
  char bytes[4];
  EXPECT_EQ(multi_byte_to_wide_char(936, 0, nullptr, -1, units, 4), 0);
  EXPECT_EQ(multi_byte_to_wide_char(936, 0, "a", 0, units, 4), 0);
  EXPECT_EQ(multi_byte_to_wide_char(936, 0, "a", -2, units, 4), 0);
  EXPECT_EQ(multi_byte_to_wide_char(936, 0, "a", 1, nullptr, 4), 0);
  EXPECT_EQ(multi_byte_to_wide_char(936, 0, "a", 1, units, -1), 0);
  EXPECT_EQ(multi_byte_to_wide_char(1252, 0, "a", 1, units, 4), 0);
  EXPECT_EQ(multi_byte_to_wide_char(936, 8, "a", 1, units, 4), 0);
  EXPECT_EQ(wide_char_to_multi_byte(936, 0, nullptr, -1, bytes, 4), 0);
  EXPECT_EQ(wide_char_to_multi_byte(936, 0, u"a", 0, bytes, 4), 0);
  EXPECT_EQ(wide_char_to_multi_byte(437, 0, u"a", 1, bytes, 4), 0);
}

// 100000 repetitions make 400000 bytes and 300000 units. The last check also runs them through
// 65001 and back.
TEST(CodePageCalls, LongTextsConvertWhole) {
  std::string gbk;
  std::u16string expected;
  for (int i = 0; i < 100000; ++i) {
    gbk += "\xD6\xD0" "a\x80";
    expected += u"\u4E2Da\u20AC";
  }
  const std::u16string units = decode(936, gbk);
  EXPECT_EQ(units, expected);
  EXPECT_EQ(encode(936, units), gbk);
  EXPECT_EQ(decode(65001, encode(65001, units)), expected);
}

}  // namespace
