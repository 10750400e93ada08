/*
 * Checks the cookie-text helpers by example. merge_cookies runs through a table of before and
 * after values for both of its in-out texts. cookie_name, has_cookie_named, join_unique and
 * find_in_list are called directly with their edge cases.
 */
#include "web/cookie_text.h"

#include <gtest/gtest.h>

// One row holds the jar and the new-cookie text before the call, and what each must hold
// afterwards.
struct MergeCase {
  const char* cookies_before;
  const char* new_before;
  const char* cookies_after;
  const char* new_after;
};

// Names a failing row by its two inputs, so the report shows which case broke.
static void PrintTo(const MergeCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.cookies_before) + " | " + c.new_before); }

class MergeCookiesTable : public ::testing::TestWithParam<MergeCase> {};

// Both texts go in as variables and are rewritten, and the returned text must equal the rewritten
// jar.
TEST_P(MergeCookiesTable, WritesBothVariablesBackAndReturnsTheMergedText) {
  const MergeCase& c = GetParam();
  Text cookies = c.cookies_before;
  Text new_cookies = c.new_before;
  const Text returned = merge_cookies(cookies, new_cookies);
  EXPECT_EQ(cookies, c.cookies_after);
  EXPECT_EQ(new_cookies, c.new_after);
  EXPECT_EQ(returned, cookies);
}

// New items come first, then each old item whose name no new item has, so "a=1; b=2" with "b=3;
// c=4" gives "b=3; c=4; a=1". The first of repeated old names wins. Equal new items collapse in
// the jar, but new_cookies keeps both. Names match case-sensitively, and spaces inside items go.
// Items ending in "=deleted", lower case only, are dropped. The jar is rejoined with "; " and the
// new text with ";".
INSTANTIATE_TEST_SUITE_P(WorkedExamples, MergeCookiesTable,
                         ::testing::Values(MergeCase{"", "", "", ""},
                                           MergeCase{"", "a=1; b=2", "a=1; b=2", "a=1;b=2"},
                                           MergeCase{"a=1;b=2", "", "a=1; b=2", ""},
                                           MergeCase{"a=1; b=2", "b=3; c=4", "b=3; c=4; a=1", "b=3;c=4"},
                                           MergeCase{"a=1; a=2; b=2", "c=4", "c=4; a=1; b=2", "c=4"},
                                           MergeCase{"a=1", "a=2; a=3", "a=2; a=3", "a=2;a=3"},
                                           MergeCase{"a=1", "a=2; a=2", "a=2", "a=2;a=2"},
                                           MergeCase{"k=v", "k=w; k=v", "k=w; k=v", "k=w;k=v"},
                                           MergeCase{"a=1; b=2", "a=deleted", "b=2", "a=deleted"},
                                           MergeCase{"a=1; b=2", "b=x=deleted", "a=1", "b=x=deleted"},
                                           MergeCase{"a=1; b=2=deleted", "c=1", "c=1; a=1", "c=1"},
                                           MergeCase{"a=deleted; a=1", "", "", ""},
                                           MergeCase{"a=DELETED", "", "a=DELETED", ""},
                                           MergeCase{"deleted", "", "deleted", ""},
                                           MergeCase{"x", "x=1", "x=1", "x=1"},
                                           MergeCase{"x=1", "x", "x", "x"},
                                           MergeCase{"A=1", "a=2", "a=2; A=1", "a=2"},
                                           MergeCase{"a = 1 ; b=hello world", "c=1", "c=1; a=1; b=helloworld", "c=1"},
                                           MergeCase{"a=1;", "", "a=1", ""},
                                           MergeCase{"a=1;;b=2", "c=3", "c=3; a=1; ; b=2", "c=3"},
                                           MergeCase{";a=1", "", "; a=1", ""},
                                           MergeCase{";;", "", "", ""},
                                           // Three semicolons after a new item: one separator, nothing after it.
                                           MergeCase{"", "a=1;;;", "a=1; ", "a=1;;;"},
                                           // The double-byte space goes like the ASCII one; tab, CR, LF stay.
                                           MergeCase{"a=\xA1\xA1" "1", "b=\t2", "b=\t2; a=1", "b=\t2"},
                                           MergeCase{"", "c=1\r\n", "c=1\r\n", "c=1\r\n"},
                                           // An item that is exactly "=deleted" goes.
                                           MergeCase{"=deleted; a=1", "", "a=1", ""}));

// The name stops at the first "=" and is trimmed; with no "=", the whole trimmed item is the name.
TEST(CookieName, IsTheTrimmedTextBeforeTheFirstEquals) {
  EXPECT_EQ(cookie_name(" sid = abc=def"), "sid");
  EXPECT_EQ(cookie_name("=value"), "");
  EXPECT_EQ(cookie_name("  flag  "), "flag");
  EXPECT_EQ(cookie_name(""), "");
  // A lead byte takes the next byte with it, so the "=" right after it is no match.
  EXPECT_EQ(cookie_name("\x81=x=1"), "\x81=x");
}

// Item names are trimmed before an exact, case-sensitive comparison, and an empty list matches
// nothing.
TEST(HasCookieNamed, ComparesExactNames) {
  const TextList list = {"a=1", " B = 2", "", "x"};
  EXPECT_TRUE(has_cookie_named(list, "a"));
  EXPECT_TRUE(has_cookie_named(list, "B"));
  EXPECT_FALSE(has_cookie_named(list, "b"));
  EXPECT_TRUE(has_cookie_named(list, ""));  // the empty item has the empty name
  EXPECT_TRUE(has_cookie_named(list, "x"));
  EXPECT_FALSE(has_cookie_named({}, ""));
}

// A trailing empty item is dropped, so "a=1; " gives "a=1". A leading empty item stays, so "; ; x"
// becomes the items "", "", "x" and then "; x".
TEST(JoinUnique, KeepsFirstOccurrencesInOrder) {
  EXPECT_EQ(join_unique("b; a; b; c; a", "; "), "b; a; c");
  EXPECT_EQ(join_unique("", "; "), "");
  EXPECT_EQ(join_unique("a=1; ", "; "), "a=1");
  EXPECT_EQ(join_unique("; ; x", "; "), "; x");
  EXPECT_EQ(join_unique("one", ","), "one");
}

// Positions count from 1 and -1 means absent; the empty text is an ordinary item to find.
TEST(FindInList, GivesTheOneBasedPositionOfTheFirstEqualItem) {
  const TextList list = {"a", "", "b", "a"};
  EXPECT_EQ(find_in_list(list, "a"), 1);
  EXPECT_EQ(find_in_list(list, ""), 2);
  EXPECT_EQ(find_in_list(list, "b"), 3);
  EXPECT_EQ(find_in_list(list, "A"), -1);
  EXPECT_EQ(find_in_list({}, ""), -1);
}
