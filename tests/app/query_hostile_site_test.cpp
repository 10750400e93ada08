// The query against an exposure site whose report page is hostile: it trickles, never ends, or sends its header
// lines slowly. The query ends within its requests' time-outs with the result that the page earns.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>

#include "app/query_texts.h"
#include "app/run_query.h"
#include "tests/app/query_fake_site.h"
#include "tests/app/query_test_window.h"

using namespace std::chrono_literals;

static const std::string kReport = "\n<p>report</p>\r\n";
// A whole report page at once, then what follows it for as long as the site likes: without a length the page ends
// only when the site closes.
static const std::string kOpenEndedReport =
    "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + report_page_around(kReport);

static FixtureReply trickling_report() {
  FixtureReply reply{kOpenEndedReport};
  reply.pieces = {"x"};
  reply.piece_gap = 100ms;
  reply.piece_rounds = 300;  // 30 s
  return reply;
}

static FixtureReply endless_report() {
  FixtureReply reply{kOpenEndedReport};
  reply.filler_count = std::size_t{320} << 20;
  return reply;
}

// Ten header lines 250 ms apart, then the report page: 2.5 s in all, each gap well inside the receive time-out.
static FixtureReply report_with_slow_header_lines() {
  const std::string page = report_page_around(kReport);
  FixtureReply reply{"HTTP/1.1 200 OK\r\n"};
  for (int i = 0; i < 10; ++i) reply.pieces.push_back("X-Slow-" + std::to_string(i) + ": 1\r\n");
  reply.pieces.push_back("Content-Length: " + std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page);
  reply.piece_gap = 250ms;
  return reply;
}

struct HostileCase {
  const char* label;
  FixtureReply report;
  int timeout_s;  // each of a request's four time-outs: a request lasts at most four times this
  std::string result_page;
};

static void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.label; }

class QueryHostileReportPage : public ::testing::TestWithParam<HostileCase> {};

// Requests 1 and 2 answer at once; request 3 lasts at most its four time-outs.
TEST_P(QueryHostileReportPage, EndsWithinTheTimeOutsWithTheResultItEarns) {
  FakeSitePages pages{html_reply("<html>home</html>"), html_reply(list_page_linking("thread-7-1-1.html")),
                      GetParam().report, html_reply("")};
  FakeExposureSite site(pages);
  set_account_name("ab");
  const auto start = std::chrono::steady_clock::now();
  run_query_on(site.site(), GetParam().timeout_s);
  const auto took = std::chrono::steady_clock::now() - start;

  EXPECT_EQ(site.requests_with("POST").size(), 3u);
  EXPECT_EQ(read_result_page(), GetParam().result_page);
  EXPECT_EQ(browser_address(), result_path());
  EXPECT_LT(took, 4 * std::chrono::seconds(GetParam().timeout_s) + 4s);  // the bound, and room for a loaded machine
}

INSTANTIATE_TEST_SUITE_P(
    Pages, QueryHostileReportPage,
    // The endless page gets time enough to pass the body's cap long before its time-outs.
    ::testing::Values(HostileCase{"trickling_after_the_report", trickling_report(), 1, std::string(fallback_text)},
                      HostileCase{"endless_after_the_report", endless_report(), 10, std::string(fallback_text)},
                      HostileCase{"slow_header_lines", report_with_slow_header_lines(), 1, kReport}),
    [](const auto& info) { return std::string(info.param.label); });

int main(int argc, char** argv) { return run_query_tests(argc, argv); }
