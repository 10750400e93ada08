/*
 * Checks url_encode's four flag combinations against worked rows. Plain mode escapes every byte as
 * %XX in uppercase hex. The first flag leaves letters, digits, '-' and '.' unescaped. The second
 * flag re-encodes the text from GBK to UTF-8 before escaping. Each row also checks that the input
 * is left unchanged.
 */
#include "text/url_encode.h"

#include <gtest/gtest.h>

namespace {

// The columns follow the flags in order: none, first only, second only, then both.
struct EncodeRow {
  const char* input;
  const char* plain;
  const char* keep_safe;
  const char* utf8;
  const char* both;
};

TEST(UrlEncode, WorkedExamples) {
  const EncodeRow rows[] = {
      {"\xD6\xD0", "%D6%D0", "%D6%D0", "%E4%B8%AD", "%E4%B8%AD"},
      {"a b/", "%61%20%62%2F", "a%20b%2F", "%61%20%62%2F", "a%20b%2F"},
      {"A-z_~.9", "%41%2D%7A%5F%7E%2E%39", "A-z%5F%7E.9", "%41%2D%7A%5F%7E%2E%39", "A-z%5F%7E.9"},
      {"\x81\x47", "%81%47", "%81G", "%E4%B8%9F", "%E4%B8%9F"},
      {"", "", "", "", ""},
      {"\n", "%0A", "%0A", "%0A", "%0A"},
  };
  for (const EncodeRow& r : rows) {
    const Text input = r.input;
    EXPECT_EQ(url_encode(input), r.plain) << r.input;
    EXPECT_EQ(url_encode(input, true), r.keep_safe) << r.input;
    EXPECT_EQ(url_encode(input, false, true), r.utf8) << r.input;
    EXPECT_EQ(url_encode(input, true, true), r.both) << r.input;
    EXPECT_EQ(input, r.input);
  }
}

// The bytes at each end of the unescaped ranges pass, and their neighbours are escaped; '_', '~'
// and '+' are escaped as well.
TEST(UrlEncode, SafeSetBoundaries) {
  for (const char c : {'\x2D', '\x2E', '\x30', '\x39', '\x41', '\x5A', '\x61', '\x7A'}) {
    const Text one(1, c);
    EXPECT_EQ(url_encode(one, true), one);
    EXPECT_EQ(url_encode(one).size(), 3u) << one;
  }
  const struct {
    char byte;
    const char* escaped;
  } neighbours[] = {{'\x2C', "%2C"}, {'\x2F', "%2F"}, {'\x3A', "%3A"}, {'\x40', "%40"}, {'\x5B', "%5B"},
                    {'\x60', "%60"}, {'\x7B', "%7B"}, {'\x5F', "%5F"}, {'\x7E', "%7E"}, {'\x20', "%20"},
                    {'+', "%2B"},     {'\x01', "%01"}, {'\x80', "%80"}, {'\xFF', "%FF"}};
  for (const auto& n : neighbours) EXPECT_EQ(url_encode(Text(1, n.byte), true), n.escaped);
}

}  // namespace
