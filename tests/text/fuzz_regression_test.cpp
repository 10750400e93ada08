// Hostile inputs run through every routine: none may crash or read outside its text (checked under the sanitizers).
// Inputs that the fuzz targets once found to fail are kept here.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
