// Hostile inputs run through every routine: none may crash or read outside its text (checked under the sanitizers).
// Inputs that the fuzz targets once found to fail are kept here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "slow_reference.h"
#include "text/code_page_text.h"
#include "text/text_between.h"
#include "text/text_ops.h"
#include "text/url_encode.h"

namespace {

const Text kHostile[] = {
    "\x81", "a\x81", "\xFF", "\xFF\xFF\xFF", "\x80\x80", "\x81\x30", "\x81\x7F", "\xA1", "\xA1\xA1\xA1",
    "#\xD2\xFD\xBA", "#\xD2\xFD\xBA\xC5", "\xED\xA0\x80", "\xF0\x9F\x98", "\xC0\x80",
};

TEST(Hostile, EveryRoutineTakesAnyText) {
  for (const Text& text : kHostile) {
    for (const Text& other : kHostile) {
      EXPECT_EQ(find_text(text, other, 1, true), slow_find_text(text, other, 1, true));
      EXPECT_EQ(replace_all_nocase(text, other, text), slow_replace_all_nocase(text, other, text));
      text_between(text, other, other, 2, true);
      split_text(text, other);
    }
    trim_both_ends(text);
    remove_all_spaces(text);
    url_encode(text, true, true);
    const ByteSet utf16 = multibyte_to_utf16(text);
    utf16_to_multibyte(utf16);
    utf16_to_multibyte(utf16, kCpUtf8);
    utf16_to_multibyte(to_bytes(text), kCpUtf8);
    gbk_to_utf8(text);
  }
}

TEST(Hostile, SearchesStayInsideTheirText) {
  // Texts in heap blocks of exactly their size, with no terminator behind them: under the address sanitizer any
  // read past the last byte fails. The needle's last byte stands last, so every scan runs up to the end.
  for (std::size_t length = 1; length <= 70; ++length) {
    for (const std::string_view needle : {std::string_view("B"), std::string_view("xB"), std::string_view("<img src=")}) {
      std::vector<char> block(length, 'a');
      block.back() = needle.back();
      const std::string_view text(block.data(), block.size());
      for (const bool nocase : {false, true})
        EXPECT_EQ(find_text(text, needle, 1, nocase), slow_find_text(text, needle, 1, nocase));
      replace_all_nocase(text, needle, "y");
      split_text(text, needle);
      text_between(text, "a", needle, 1, true);
      trim_both_ends(text);
      remove_all_spaces(text);
    }
  }
}

TEST(Hostile, LargeMalformedTexts) {
  const Text lone_leads(1 << 20, '\x81');                 // pairs of 81 81 and nothing else
  Text bad_pairs;
  for (int i = 0; i < (1 << 19); ++i) bad_pairs += "\x81\x30";  // every pair malformed: one "?" each
  const Text high_bytes(1 << 20, '\xFF');

  EXPECT_EQ(multibyte_to_utf16(bad_pairs, kCpGbk).size(), 2 * ((1u << 19) + 1));
  EXPECT_EQ(gbk_to_utf8(bad_pairs), Text(1 << 19, '?'));
  EXPECT_EQ(gbk_to_utf8(lone_leads).size(), 3u * (1 << 19));  // 81 81 is U+4E96, three bytes in UTF-8
  EXPECT_EQ(url_encode(high_bytes).size(), 3u * (1 << 20));
  // After each replaced byte the count starts afresh, so the second byte of each pair is taken too.
  EXPECT_EQ(replace_all_nocase(lone_leads, "\x81", "x"), Text(1 << 20, 'x'));
  EXPECT_EQ(find_text(high_bytes.substr(1) + "A", "A"), kNotFound);  // the A is the second byte of FF 41
  EXPECT_EQ(find_text(high_bytes + "A", "A"), (1 << 20) + 1);
  EXPECT_EQ(split_text(bad_pairs, "0").size(), 1u);                // every "0" is a second byte
}

}  // namespace
