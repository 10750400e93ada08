/*
 * Checks, through fixed cases, how add_default_headers completes a header text for a URL, how
 * apply_request_headers turns a header text and a cookie text into calls on a recording request
 * object, and how header_name and header_value split one line. Each parameterised case pairs a
 * named input with its exact expected output, and the case name becomes the test name.
 */
#include "web/request_headers.h"

#include <gtest/gtest.h>

#include "tests/web/recording_request_object.h"

static constexpr char kUrl[] = "http://www.site.example/list.php?s=x";
// The five defaults in the order they are appended, joined by CR LF with none after the last; the
// Referer value is kUrl.
static const Text kDefaults =
    "Accept: */*\r\n"
    "Referer: http://www.site.example/list.php?s=x\r\n"
    "Accept-Language: zh-cn\r\n"
    "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)\r\n"
    "Content-Type: application/x-www-form-urlencoded";

struct CompletionCase {
  const char* name;
  Text before;
  Text after;
};

// Lets gtest show a failing case by its name instead of its bytes.
static void PrintTo(const CompletionCase& c, std::ostream* os) { *os << c.name; }

class AddDefaultHeaders : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(AddDefaultHeaders, CompletesTheCallersText) {
  Text headers = GetParam().before;
  add_default_headers(headers, kUrl);
  EXPECT_EQ(headers, GetParam().after);
}

// Holds every default name but no line break, so it shows both that a name found anywhere stops
// its default and that a single line is a single header.
static const Text kAllFiveOnOneLine =
    "Accept: a Referer: r Accept-Language: l User-Agent: u Content-Type: c";

// An empty text gets the defaults with no leading line break, and a non-empty one gets CR LF
// before the first added line. A default is left out when its name and colon appear in the text in
// the same letter case, even inside another line's value.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddDefaultHeaders,
    ::testing::Values(
        CompletionCase{"Empty", "", kDefaults},
        // Letter case counts: a lower-case accept line does not stop the default.
        CompletionCase{"LowerCaseAccept", "accept: text/html",
                       "accept: text/html\r\nAccept: */*\r\nReferer: http://www.site.example/list.php?s=x"
                       "\r\nAccept-Language: zh-cn\r\nUser-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT "
                       "6.1)\r\nContent-Type: application/x-www-form-urlencoded"},
        // A test text inside a value counts.
        CompletionCase{"TestTextInValue", "X-Note: Referer: none\r\nAccept: x",
                       "X-Note: Referer: none\r\nAccept: x\r\nAccept-Language: zh-cn\r\nUser-Agent: Mozilla/4.0 "
                       "(compatible; MSIE 9.0; Windows NT 6.1)\r\nContent-Type: application/x-www-form-urlencoded"},
        CompletionCase{"AllPresentStaysUnchanged", kAllFiveOnOneLine, kAllFiveOnOneLine}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AddDefaultHeadersReferer, LineBreaksOfTheUrlCannotStartAHeaderOfTheirOwn) {
  Text headers;
  add_default_headers(headers, "http://h/a\r\nX-Injected: 1\n");
  // The URL's CR and LF bytes reach the Referer value percent-encoded, so the value stays on one
  // line.
  EXPECT_NE(headers.find("\r\nReferer: http://h/a%0D%0AX-Injected: 1%0A\r\n"), std::string::npos);
  EXPECT_EQ(headers.find("\r\nX-Injected"), std::string::npos);
}

static std::vector<std::string> header_calls(const Text& headers, const Text& cookies) {
  auto log = std::make_shared<CallLog>();
  RecordingRequestObject object(log, {});
  apply_request_headers(object, headers, cookies);
  // The calls in the order apply_request_headers made them.
  return log->calls;
}

// Found by fuzzing: a caller's text ending with CR LF, after a lead byte that takes an LF as its second byte.
TEST(ApplyRequestHeaders, EmptyLineLeftByACallersFinalLineBreakIsSkipped) {
  Text headers = "\xFE\n\n\r\n";
  add_default_headers(headers, "u");
  EXPECT_EQ(headers.substr(0, 20), "\xFE\n\n\r\n\r\nAccept: */*\r\n");
  std::vector<std::string> calls = header_calls(headers, "");
  // Six calls: the first line holds no colon and gives an empty name and value, the empty line
  // before Accept gives none, and each of the five defaults gives one.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0], "SetRequestHeader(|)");
  EXPECT_EQ(calls[1], "SetRequestHeader(Accept|*/*)");
}

TEST(ApplyRequestHeaders, GivesTheCookieFirstThenEveryNonEmptyLineInOrder) {
  // The cookie text goes out first as a Cookie header. After it comes every non-empty line in
  // order, a Cookie line and a repeated line included, while the empty line and the end after the
  // final CR LF give no call.
  EXPECT_EQ(header_calls("A: 1\r\n\r\nCookie: old\r\nA: 1\r\n", "k=v; m=n"),
            (std::vector<std::string>{"SetRequestHeader(Cookie|k=v; m=n)", "SetRequestHeader(A|1)",
                                      "SetRequestHeader(Cookie|old)", "SetRequestHeader(A|1)"}));
}

TEST(ApplyRequestHeaders, EmptyCookiesGiveNoCookieHeaderAndALineWithoutColonStillGetsItsCall) {
  EXPECT_EQ(header_calls("no colon here\r\nB:2", ""),
            (std::vector<std::string>{"SetRequestHeader(|)", "SetRequestHeader(B|2)"}));
}

TEST(ApplyRequestHeaders, AllDefaultsWithoutLineBreaksAreOneHeader) {
  EXPECT_EQ(header_calls(kAllFiveOnOneLine, ""),
            (std::vector<std::string>{
                "SetRequestHeader(Accept|a Referer: r Accept-Language: l User-Agent: u Content-Type: c)"}));
}

struct SplitCase {
  const char* line;
  const char* name;
  const char* value;
};

// Prints the line escaped, since several lines hold spaces, tabs or high bytes that would not
// show.
static void PrintTo(const SplitCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.line)); }

class HeaderNameAndValue : public ::testing::TestWithParam<SplitCase> {};

TEST_P(HeaderNameAndValue, SplitAtTheFirstColonAndTrim) {
  EXPECT_EQ(header_name(GetParam().line), GetParam().name);
  EXPECT_EQ(header_value(GetParam().line), GetParam().value);
}

// Only the first colon splits, so a port stays in the value. Trimming removes ASCII spaces and the
// double-byte space A1 A1 at both ends of each part, but not a tab.
INSTANTIATE_TEST_SUITE_P(Cases, HeaderNameAndValue,
                         ::testing::Values(SplitCase{"  Name :  value  ", "Name", "value"},
                                           SplitCase{"no colon", "", ""},
                                           SplitCase{": value", "", "value"},
                                           SplitCase{"Name:", "Name", ""},
                                           SplitCase{"Host: www.site.example:8080", "Host", "www.site.example:8080"},
                                           SplitCase{"X:\tv ", "X", "\tv"},
                                           SplitCase{"\xA1\xA1X\xA1\xA1:\xA1\xA1v", "X", "v"},
                                           SplitCase{"", "", ""}));
