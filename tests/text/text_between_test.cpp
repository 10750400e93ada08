#include "text/text_between.h"

#include <gtest/gtest.h>

#include <string>

#include "slow_reference.h"

namespace {

#define QUOTE_TOKEN "#\xD2\xFD\xBA\xC5"  // "#引号"

struct BetweenCase {
  const char* text;
  const char* start_marker;
  const char* end_marker;
  Pos start_pos;
  bool nocase;
  const char* expected;
};

TEST(TextBetween, MarkersPositionsAndCase) {
  const BetweenCase cases[] = {
      {"a<b>c</b>d", "<b>", "</b>", 0, false, "c"},
      {"", "<b>", "</b>", 0, false, ""},
      {"x</b>y<b>z", "<b>", "</b>", 0, false, ""},       // end marker only before the start marker
      {"<b>z", "<b>", "</b>", 0, false, ""},
      {"<b></b>", "<b>", "</b>", 0, false, ""},          // end marker right behind the start marker
      {"a\"b\"c\"d", "\"", "\"", 0, false, "b"},         // identical markers
      {"xaby", "ab", "b", 0, false, ""},                 // the only end marker lies inside the start marker
      {"<b>1</b><b>2</b>", "<b>", "</b>", 2, false, "2"},
      {"<b>1</b><b>2</b>", "<b>", "</b>", 10, false, ""},  // past the last start marker
      {"<b>1</b>", "<b>", "</b>", 99, false, ""},
      {"<b>1</b>", "<b>", "</b>", -7, false, "1"},
      {"<b>1<b>2", "<b>", "<b>", 0, false, "1"},
      // the quote token, in its exact byte form only
      {"<a href=\"x.htm\">", "href=" QUOTE_TOKEN, QUOTE_TOKEN ">", 0, false, "x.htm"},
      {"hello\"world\"", "hello" QUOTE_TOKEN, QUOTE_TOKEN, 0, false, "world"},
      {"HREF=\"x\">", "href=" QUOTE_TOKEN, QUOTE_TOKEN ">", 0, true, "x"},
      {"HREF=\"x\">", "href=" QUOTE_TOKEN, QUOTE_TOKEN ">", 0, false, ""},
      {"<DiV>body</dIv>", "<div>", "</DIV>", 0, true, "body"},
      {"<DiV>body</dIv>", "<div>", "</DIV>", 0, false, ""},
      // an empty start marker is found at byte 1 whenever a byte lies at or after start_pos
      {"abc;d", "", ";", 3, false, "abc"},
      {"abc;d", "", ";", 6, false, ""},
      {"abc;d", "a", "", 0, false, ""},                  // an empty end marker never cuts
      {"", "", "", 0, false, ""},
      // a marker is never found from a second byte
      {"\xB0<b>x</b><b>y</b>", "<b>", "</b>", 0, false, "y"},
      {"<b>\xB0</b>x</b>", "<b>", "</b>", 0, false, "\xB0</b>x"},
      {"Set-Cookie: a=1; path=/", "Set-Cookie:", ";", 0, false, " a=1"},
  };
  for (const BetweenCase& c : cases)
    EXPECT_EQ(text_between(c.text, c.start_marker, c.end_marker, c.start_pos, c.nocase), c.expected)
        << '"' << c.text << "\" between \"" << c.start_marker << "\" and \"" << c.end_marker << "\" from "
        << c.start_pos << (c.nocase ? " nocase" : "");
}

TEST(TextBetween, QuoteTokenCountsAsOneByteForTheCut) {
  // Five letters and the token match six bytes; the cut begins 6 bytes after the marker's position, not 10.
  EXPECT_EQ(text_between("..abcde\"XYZ|", "abcde" QUOTE_TOKEN, "|"), "XYZ");
}

struct ReplaceAllCase {
  const char* text;
  const char* pattern;
  const char* replacement;
  const char* expected;
};

TEST(ReplaceAllNocase, EveryOccurrenceOnce) {
  const std::string site = "<img src=\"http://www.exposure-site.example/";
  const ReplaceAllCase cases[] = {
      {"", "a", "b", ""},
      {"xyz", "a", "b", "xyz"},
      {"aAxA", "a", "b", "bbxb"},
      {"Hello HELLO hElLo", "hello", "Bye", "Bye Bye Bye"},
      {"<img src=\"a.jpg\"><IMG SRC=\"b.jpg\">", "<img src=\"", site.c_str(),
       "<img src=\"http://www.exposure-site.example/a.jpg\"><img src=\"http://www.exposure-site.example/b.jpg\">"},
      {"ab", "a", "xa", "xab"},          // the inserted text ends in "a" and "a" follows: not replaced again
      {"abb", "ab", "xa", "xab"},        // the replacement's last byte and what follows form the pattern
      {"aaa", "aa", "X", "Xa"},          // of two overlapping occurrences only the first
      {"abcbc", "bc", "", "a"},
      {"abbcc", "bc", "", "abc"},        // a deletion forms a new occurrence: not deleted
      {"\xB0\x61\x61", "a", "X", "\xB0\x61X"},
      {"\xD6\xD0\xCE\xC4", "\xD0\xCE", "X", "\xD6\xD0\xCE\xC4"},
      {"xyz", "", "q", "xyz"},           // no caller passes an empty pattern: an unchanged copy
  };
  for (const ReplaceAllCase& c : cases)
    EXPECT_EQ(replace_all_nocase(c.text, c.pattern, c.replacement), c.expected)
        << c.text << " / " << c.pattern << " -> " << c.replacement;
}

TEST(ReplaceAllNocase, LongTextMatchesLiteralLoop) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += (i % 3 ? "<IMG src=\"p.jpg\">\xD6\xD0<" : "\xB0<img SRC=\"q\"> ");
  const std::string pattern = "<img src=\"", replacement = "<img src=\"http://h/";
  EXPECT_EQ(replace_all_nocase(text, pattern, replacement), slow_replace_all_nocase(text, pattern, replacement));
}

}  // namespace
