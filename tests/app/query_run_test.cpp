// The query end to end inside the program's window kit, against a stand-in exposure site on loopback: what the
// result page holds, what the web view shows and what the site received.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "app/query_texts.h"
#include "app/run_query.h"
#include "tests/app/query_fake_site.h"
#include "tests/app/query_test_window.h"

// A 1 x 1 PNG.
static const std::string kPng(
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01\x08\x02\x00"
    "\x00\x00\x90\x77\x53\xDE\x00\x00\x00\x0C\x49\x44\x41\x54\x78\x9C\x63\xF8\xCF\xC0\x00\x00\x03\x01\x01\x00\xC9"
    "\xFE\x92\xEF\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
    69);

// This page holds no entry marker, so request 3 goes to the site's root.
static const std::string kNoEntries = "<html><body><p>no match</p></body></html>\r\n";
// The root page has no report start marker, so reading it yields the fallback text.
static const std::string kRootPage = "<html><body><h1>home</h1></body></html>\r\n";

// The site's pages with an empty list; tests replace what they look at.
static FakeSitePages plain_pages() {
  // The replies are in FakeSitePages order. The report slot answers the root, and GETs from the
  // web view receive a small PNG.
  return {html_reply("<html>home</html>"), html_reply(kNoEntries), html_reply(kRootPage),
          http_reply(200, {"Content-Type: image/png"}, kPng)};
}

// timeout_s is passed unchanged to run_query_on. The time-out tests pass 1.
static void query(std::string_view account, const FakeExposureSite& site, int timeout_s = 0) {
  set_account_name(account);
  run_query_on(site.site(), timeout_s);
}

TEST(QueryEndToEnd, ReportIsShownAfterThePictureRewriteAndTheSiteSeesThreePosts) {
  // A tag is rewritten only when it begins with "<IMG SRC=\"" in either case. For example,
  // "/pics/b.png" becomes prefix + "/pics/b.png" with a doubled slash, an absolute address is
  // still prefixed, and a tag with alt before src is left as written.
  const std::string body =
      "\n<p>\xC2\xF2\xBC\xD2 ab</p>\r\n"  // 买家 ab
      "<IMG SRC=\"pics/a.png\" alt=\"\">\r\n"
      "<img src=\"/pics/b.png\">\r\n"
      "<img src=\"http://localhost:1/c.png\">\r\n"
      "<img alt=\"\" src=\"pics/d.png\">\r\n";
  FakeSitePages pages = plain_pages();
  // These four cookies come back on request 2 as "a=1;b=xy;a=2;gone=deleted". The space inside a
  // value is dropped, the duplicate name and the expired cookie stay, and the attributes after ";"
  // are removed.
  pages.home = html_reply("<html>home</html>", {"Set-Cookie: a=1; path=/", "Set-Cookie: b=x y; path=/",
                                                "Set-Cookie: a=2; path=/",
                                                "Set-Cookie: gone=deleted; expires=Thu, 01 Jan 1970 00:00:01 GMT"});
  pages.list = html_reply(list_page_linking("thread-7-1-1.html"));
  pages.report = html_reply(report_page_around(body));
  std::vector<std::string> page_during_requests;
  // The hook runs before each reply goes out, so it records the result page as it stood when each
  // POST arrived.
  FakeExposureSite site(pages, [&](const ReceivedRequest& r) {
    if (r.request_line.starts_with("POST ")) page_during_requests.push_back(read_result_page());
  });

  query("ab", site);

  // The prefix equals site.picture_prefix, which uses the www host of this server's port.
  const std::string prefix = "<img src=\"http://www." + site.host() + "/";
  EXPECT_EQ(read_result_page(), "\n<p>\xC2\xF2\xBC\xD2 ab</p>\r\n" + prefix + "pics/a.png\" alt=\"\">\r\n" + prefix +
                                    "/pics/b.png\">\r\n" + prefix + "http://localhost:1/c.png\">\r\n" +
                                    "<img alt=\"\" src=\"pics/d.png\">\r\n");
  EXPECT_EQ(browser_address(), result_path());
  // The waiting page stands from before request 1 until after request 3.
  EXPECT_EQ(page_during_requests, std::vector<std::string>(3, std::string(waiting_text)));

  const std::vector<ReceivedRequest> posts = site.requests_with("POST");
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[0].request_line, "POST / HTTP/1.1");
  // Every byte of the account is percent-encoded, ASCII included, so "ab" becomes %61%62.
  EXPECT_EQ(posts[1].request_line, "POST /list.php?s=%61%62 HTTP/1.1");
  EXPECT_EQ(posts[2].request_line, "POST /thread-7-1-1.html HTTP/1.1");
  // Requests 1 and 3 are sent to the www host and the list request to the bare host, following
  // exposure_site's addresses.
  EXPECT_EQ(posts[0].header("Host"), "www." + site.host());
  EXPECT_EQ(posts[1].header("Host"), site.host());
  EXPECT_EQ(posts[2].header("Host"), "www." + site.host());
  for (const ReceivedRequest& post : posts) {
    EXPECT_EQ(post.body, "");
    EXPECT_EQ(post.header("Content-Length"), "0");
  }
  // Response 1's cookies, spaces removed, repeats and "=deleted" kept, on request 2 alone.
  EXPECT_FALSE(posts[0].has_header("Cookie"));
  EXPECT_EQ(posts[1].header("Cookie"), "a=1;b=xy;a=2;gone=deleted");
  EXPECT_FALSE(posts[2].has_header("Cookie"));

  // The web view decodes the result page as GBK, so the bytes C2 F2 BC D2 show as 买家.
  const QString shown = wait_for_web_view_text();
  EXPECT_TRUE(shown.contains(QString::fromUtf8("买家 ab"))) << shown.toStdString();
  // The rewritten a.png address resolves to a GET of /pics/a.png on the www host, which shows the
  // web view followed the rewrite.
  bool picture_fetched = false;
  for (const ReceivedRequest& get : site.requests_with("GET")) {
    if (get.request_line == "GET /pics/a.png HTTP/1.1" && get.header("Host") == "www." + site.host()) {
      picture_fetched = true;
    }
  }
  EXPECT_TRUE(picture_fetched);
}

struct NameCase {
  const char* label;
  std::string account;      // GBK
  std::string list_target;  // request 2's target
};

static void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

class QueryAccountName : public ::testing::TestWithParam<NameCase> {};

// plain_pages has an empty list, so whatever the account, request 3 falls back to the root and the
// result is the fallback.
TEST_P(QueryAccountName, IsEncodedByteByByteAndAllThreeRequestsAreMade) {
  FakeExposureSite site(plain_pages());
  query(GetParam().account, site);

  const std::vector<ReceivedRequest> posts = site.requests_with("POST");
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[1].request_line, "POST " + GetParam().list_target + " HTTP/1.1");
  EXPECT_EQ(posts[2].request_line, "POST / HTTP/1.1");  // no entry: the site's root
  EXPECT_EQ(read_result_page(), fallback_text);
}

// Surrounding spaces are encoded rather than trimmed, and an empty account leaves nothing after
// "s=".
INSTANTIATE_TEST_SUITE_P(
    Names, QueryAccountName,
    ::testing::Values(NameCase{"ascii", "ab", "/list.php?s=%61%62"},
                      NameCase{"chinese", "\xD6\xD0", "/list.php?s=%D6%D0"},  // 中
                      NameCase{"spaces_at_both_ends", " ab ", "/list.php?s=%20%61%62%20"},
                      NameCase{"empty_box", "", "/list.php?s="}),
    [](const auto& info) { return std::string(info.param.label); });

struct ListCase {
  const char* label;
  std::string list_page;
};

static void PrintTo(const ListCase& c, std::ostream* os) { *os << c.label; }

class QueryListWithoutMarker : public ::testing::TestWithParam<ListCase> {};

// Request 3 is still made, to "/", and the root page's missing markers give the fallback text.
TEST_P(QueryListWithoutMarker, FetchesTheSiteRootAndShowsTheFallback) {
  FakeSitePages pages = plain_pages();
  pages.list = html_reply(GetParam().list_page);
  FakeExposureSite site(pages);
  query("ab", site);

  const std::vector<ReceivedRequest> posts = site.requests_with("POST");
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[2].request_line, "POST / HTTP/1.1");
  EXPECT_EQ(read_result_page(), fallback_text);
}

// The entry is left bare, without the list div of list_page_linking.
static std::string page_with_entry(const std::string& entry) { return "<html><body>\r\n" + entry + "</body></html>"; }

// The entry's head as the site writes it, but the link closed by a single quote: no double quote and ">" follow.
static std::string list_page_without_link_end() {
  // "@" marks where the link begins, so cutting there keeps the marker whole and then closes the
  // link with a single quote.
  const std::string page = list_page_linking("@");
  return page.substr(0, page.find('@')) + "thread-1.html'>A report</a></h3>\r\n</body></html>\r\n";
}

// Each page misses the byte-exact marker in one way: tabs, 63 spaces instead of 64, LF line ends,
// no closing double quote and ">", or no body at all.
INSTANTIATE_TEST_SUITE_P(
    Pages, QueryListWithoutMarker,
    ::testing::Values(
        ListCase{"tabs", page_with_entry(list_entry("\t\t", "\t\t\t", "\r\n", "thread-1.html"))},
        ListCase{"other_indentation",
                 page_with_entry(list_entry(std::string(63, ' '), std::string(72, ' '), "\r\n", "thread-1.html"))},
        ListCase{"lf_line_ends",
                 page_with_entry(list_entry(std::string(64, ' '), std::string(72, ' '), "\n", "thread-1.html"))},
        ListCase{"no_link_end", list_page_without_link_end()},
        ListCase{"empty_body", ""}),
    [](const auto& info) { return std::string(info.param.label); });

struct LinkCase {
  const char* label;
  std::string link;            // as the list page gives it
  std::string report_target;   // request 3's target: the link after the site's "/", unchanged
};

static void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.label; }

class QueryReportLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(QueryReportLink, GoesAfterTheSiteAddressUnchanged) {
  FakeSitePages pages = plain_pages();
  pages.list = html_reply(list_page_linking(GetParam().link));
  FakeExposureSite site(pages);
  query("ab", site);
  const std::vector<ReceivedRequest> posts = site.requests_with("POST");
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[2].request_line, "POST " + GetParam().report_target + " HTTP/1.1");
}

// The link is appended to "/" as written. A leading slash gives "//", an absolute address is kept
// whole, and "&amp;" is not decoded. For further_attributes, the link runs to the first double
// quote and ">", and only its space turns into %20.
INSTANTIATE_TEST_SUITE_P(
    Links, QueryReportLink,
    ::testing::Values(LinkCase{"relative", "thread-7-1-1.html", "/thread-7-1-1.html"},
                      LinkCase{"leading_slash", "/thread-2.html", "//thread-2.html"},
                      LinkCase{"absolute", "http://localhost:1/x.html", "/http://localhost:1/x.html"},
                      LinkCase{"character_reference", "forum.php?a=1&amp;b=2", "/forum.php?a=1&amp;b=2"},
                      LinkCase{"further_attributes", "t.html\" title=\"x", "/t.html\"%20title=\"x"}),
    [](const auto& info) { return std::string(info.param.label); });

// The second entry also matches the marker, yet request 3 targets only first.html.
TEST(QueryEndToEnd, OnlyTheFirstEntryOfTheListIsFetched) {
  FakeSitePages pages = plain_pages();
  pages.list = html_reply(page_with_entry(list_entry(std::string(64, ' '), std::string(72, ' '), "\r\n", "first.html") +
                                          list_entry(std::string(64, ' '), std::string(72, ' '), "\r\n", "second.html")));
  FakeExposureSite site(pages);
  query("ab", site);
  const std::vector<ReceivedRequest> posts = site.requests_with("POST");
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[2].request_line, "POST /first.html HTTP/1.1");
}

// With no list entry, the root page is searched for the report markers like any report page.
TEST(QueryEndToEnd, ASiteRootHoldingAReportBodyIsShownWhenTheListHasNoEntry) {
  FakeSitePages pages = plain_pages();
  pages.report = html_reply(report_page_around("\n<p>front page report</p>\r\n"));
  FakeExposureSite site(pages);
  query("ab", site);
  EXPECT_EQ(site.requests_with("POST").at(2).request_line, "POST / HTTP/1.1");
  EXPECT_EQ(read_result_page(), "\n<p>front page report</p>\r\n");
}

struct ReportCase {
  const char* label;
  std::string report_page;
  std::string result_page;
};

static void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.label; }

class QueryReportPage : public ::testing::TestWithParam<ReportCase> {};

TEST_P(QueryReportPage, GivesTheBodyByteForByteOrTheFallback) {
  FakeSitePages pages = plain_pages();
  pages.list = html_reply(list_page_linking("thread-7-1-1.html"));
  pages.report = html_reply(GetParam().report_page);
  FakeExposureSite site(pages);
  query("ab", site);
  EXPECT_EQ(read_result_page(), GetParam().result_page);
  EXPECT_EQ(browser_address(), result_path());
}

// The body runs from the start marker to the first "</div>\r\n\r\n"-shaped end marker. The inner
// "</div>\r\n<div>" of nested_divs does not match it, and LF pages match neither marker. A zero
// byte inside the body gives the fallback, but one after the end marker does not. Non-GBK bytes
// pass through as sent.
INSTANTIATE_TEST_SUITE_P(
    Pages, QueryReportPage,
    ::testing::Values(
        ReportCase{"lf_line_ends",
                   "<div style=\"min-height:300px;\">\n<p>x</p>\n</div>\n\n<div>footer</div>\n",
                   std::string(fallback_text)},
        ReportCase{"nested_divs",
                   report_page_around("\n<div class=\"a\">inner</div>\r\n<div>b</div>\n<p>x</p>\r\n"),
                   "\n<div class=\"a\">inner</div>\r\n<div>b</div>\n<p>x</p>\r\n"},
        ReportCase{"nothing_between_markers", report_page_around(""), std::string(fallback_text)},
        ReportCase{"only_the_start_marker",
                   "<div style=\"min-height:300px;\">\r\n<p>x</p>\r\n</div>\r\n</body>", std::string(fallback_text)},
        ReportCase{"zero_byte_inside_the_body",
                   report_page_around(std::string("\n<p>a\0b</p>\r\n", 13)), std::string(fallback_text)},
        ReportCase{"zero_byte_after_the_body",
                   report_page_around("\n<p>ok</p>\r\n") + std::string("\0tail", 5), "\n<p>ok</p>\r\n"},
        ReportCase{"invalid_gbk_kept_as_sent",
                   report_page_around("\n<p>\xFF\xFE\x80 \x81\x20z \xA1</p>\r\n"),
                   "\n<p>\xFF\xFE\x80 \x81\x20z \xA1</p>\r\n"},
        ReportCase{"utf8_page_kept_as_sent",
                   report_page_around("\n<p>\xE4\xB9\xB0\xE5\xAE\xB6</p>\r\n"),  // 买家 in UTF-8
                   "\n<p>\xE4\xB9\xB0\xE5\xAE\xB6</p>\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// A refused connection still leaves a page to show: the fallback text, which the web view displays
// decoded.
TEST(QueryEndToEnd, NoServerAtAllShowsTheFallbackText) {
  const RefusingPort refusing;
  set_account_name("ab");
  run_query_on(exposure_site("localhost:" + std::to_string(refusing.port())));
  EXPECT_EQ(read_result_page(), fallback_text);
  EXPECT_EQ(wait_for_web_view_text(), QString::fromUtf8("该用户还没有在本平台曝光过！"));
}

TEST(QueryEndToEnd, AStalledSiteEndsWithTheFallbackWithinTheTimeOuts) {
  FixtureReply stall;
  stall.stall = true;
  // All four replies stall, so each request ends at its 1 s time-outs. The query still makes all
  // three POSTs.
  FakeExposureSite site({stall, stall, stall, stall});
  const auto start = std::chrono::steady_clock::now();
  query("ab", site, 1);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(read_result_page(), fallback_text);
  EXPECT_EQ(site.requests_with("POST").size(), 3u);
  // Three requests of 1 s each, far below the 45 s that the default time-outs would take.
  EXPECT_LT(took, std::chrono::seconds(20));
}

// 100u << 20 is 104,857,600. The entry near the page's start must still lead to request 3 and the
// report.
TEST(QueryEndToEnd, AHundredMegabyteListPageIsReadWhole) {
  FakeSitePages pages = plain_pages();
  pages.list = http_reply(200, {}, list_page_linking("thread-9.html"), 100u << 20);
  pages.report = html_reply(report_page_around("\n<p>found</p>\r\n"));
  FakeExposureSite site(pages);
  query("ab", site);
  EXPECT_EQ(site.requests_with("POST").at(2).request_line, "POST /thread-9.html HTTP/1.1");
  EXPECT_EQ(read_result_page(), "\n<p>found</p>\r\n");
}

// The link carries CR LF, spaces and a GBK byte. The request line keeps exactly its two separating
// spaces and no line break, so the link cannot start a header of its own.
TEST(QueryEndToEnd, AReportLinkWithLineBreaksSpacesAndChineseCannotAddAHeader) {
  FakeSitePages pages = plain_pages();
  pages.list = html_reply(list_page_linking("a b\r\nX-Injected: 1\r\n\xD6\xD0.html"));  // 中
  pages.report = html_reply(report_page_around("\n<p>linked</p>\r\n"));
  FakeExposureSite site(pages);
  query("ab", site);

  const std::vector<ReceivedRequest> posts = site.requests_with("POST");
  ASSERT_EQ(posts.size(), 3u);
  const std::string& line = posts[2].request_line;
  EXPECT_TRUE(line.starts_with("POST /a")) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 2) << line;
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
  EXPECT_FALSE(posts[2].has_header("X-Injected"));
  EXPECT_EQ(posts[2].header("Host"), "www." + site.host());
  EXPECT_EQ(read_result_page(), "\n<p>linked</p>\r\n");
}

// The result page keeps the script bytes, but the web view shows the paragraph's original text,
// not what the script would write.
TEST(QueryEndToEnd, ScriptsOfAReportAreWrittenButNeverRun) {
  const std::string body =
      "\n<p id=\"p\">visible</p>\r\n"
      "<script>document.getElementById('p').textContent = 'SCRIPT RAN';</script>\r\n";
  FakeSitePages pages = plain_pages();
  pages.list = html_reply(list_page_linking("thread-7-1-1.html"));
  pages.report = html_reply(report_page_around(body));
  FakeExposureSite site(pages);
  query("ab", site);
  EXPECT_EQ(read_result_page(), body);
  const QString shown = wait_for_web_view_text();
  EXPECT_TRUE(shown.contains("visible")) << shown.toStdString();
  EXPECT_FALSE(shown.contains("SCRIPT RAN"));
}

// Query 1 leaves "first" in the result page, yet request 4 (index 3) finds the waiting text again.
// Because the fake site serves the home page only once, posts[3] is answered with the report page.
TEST(QueryEndToEnd, ASecondQueryStartsAgainWithTheWaitingPage) {
  FakeSitePages pages = plain_pages();
  pages.list = html_reply(list_page_linking("thread-7-1-1.html"));
  pages.report = html_reply(report_page_around("\n<p>first</p>\r\n"));
  std::vector<std::string> page_during_requests;
  FakeExposureSite site(pages, [&](const ReceivedRequest& r) {
    if (r.request_line.starts_with("POST ")) page_during_requests.push_back(read_result_page());
  });
  query("ab", site);
  query("ab", site);
  const std::vector<ReceivedRequest> posts = site.requests_with("POST");
  ASSERT_EQ(posts.size(), 6u);
  EXPECT_EQ(posts[4].request_line, "POST /list.php?s=%61%62 HTTP/1.1");
  EXPECT_EQ(posts[5].request_line, "POST /thread-7-1-1.html HTTP/1.1");
  ASSERT_EQ(page_during_requests.size(), 6u);
  EXPECT_EQ(page_during_requests[3], waiting_text);
  EXPECT_EQ(read_result_page(), "\n<p>first</p>\r\n");
}

// run_query_tests starts the tests in place of gtest's default main.
int main(int argc, char** argv) { return run_query_tests(argc, argv); }
