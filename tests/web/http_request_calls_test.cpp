// The calls http_request makes on the request object, checked on a recording object.
#include <gtest/gtest.h>

#include <climits>

#include "platform/com_init.h"
#include "tests/web/recording_request_object.h"
#include "web/http_request.h"

using Calls = std::vector<std::string>;

// The address every case requests. The Referer default repeats it, so expected call strings spell
// it out.
static constexpr char kUrl[] = "http://www.site.example/";

// The five default headers in sending order, written the way the recording object logs them.
static Calls default_header_calls() {
  return {"SetRequestHeader(Accept|*/*)", "SetRequestHeader(Referer|http://www.site.example/)",
          "SetRequestHeader(Accept-Language|zh-cn)",
          "SetRequestHeader(User-Agent|Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1))",
          "SetRequestHeader(Content-Type|application/x-www-form-urlencoded)"};
}

// Concatenates call lists, so an expected sequence can be written phase by phase.
static Calls joined(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The closing reads are body, headers and status. The release follows only when http_request drops
// an object it made itself, as the reuse test shows.
static const Calls kReads = {"ResponseBody", "GetallResponseHeaders", "Status", "release"};

TEST(HttpRequestCalls, QueryStyleRequestMakesTheCallsInOrderInsideOneInitialisation) {
  RecordingFactory factory;
  // Scripted response: body "ok", one header line ending in the blank line, and status 200.
  factory.response = {{'o', 'k'}, "Server: x\r\n\r\n", 200};
  Text jar = "sid=1; lang=cn";
  // Method 1 selects POST, and a non-empty jar adds a Cookie header right after Open, ahead of the
  // defaults.
  const ByteSet body = http_request({.url = kUrl, .method = 1, .cookies = &jar}, factory);

  EXPECT_EQ(body, (ByteSet{'o', 'k'}));
  // With no post data, the text form of Send goes out with an empty body.
  EXPECT_EQ(factory.log->calls,
            joined({{"SetTimeouts(15000,15000,15000,15000)", "Open(POST,http://www.site.example/,false)",
                     "SetRequestHeader(Cookie|sid=1; lang=cn)"},
                    default_header_calls(),
                    {"Send(text:)"},
                    kReads}));
  // Every call, the release included, runs inside the call's own initialisation, which is undone at the end.
  for (int count : factory.log->init_counts) EXPECT_EQ(count, 1);
  EXPECT_EQ(com_init_count(), 0);
  // The jar comes back unchanged: no Set-Cookie line arrived, and the merge leaves "sid=1;
  // lang=cn" in the same "; " form.
  EXPECT_EQ(jar, "sid=1; lang=cn");
}

// One call of the sequence that one member decides.
struct CallCase {
  const char* name;
  HttpRequestArgs args;
  // Position in the call log that the member under test decides.
  std::size_t index;
  const char* call;
};

// Prints the row's name, so a failure names its case.
static void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class HttpRequestCall : public ::testing::TestWithParam<CallCase> {};

TEST_P(HttpRequestCall, FollowsTheMember) {
  RecordingFactory factory;
  HttpRequestArgs args = GetParam().args;
  // The address is set here, so each row only has to give the member it tests.
  args.url = kUrl;
  http_request(args, factory);
  // at() throws when the log is shorter than the index, so a missing call fails the test instead
  // of reading past the end.
  EXPECT_EQ(factory.log->calls.at(GetParam().index), GetParam().call);
}

static const char kTimeouts15[] = "SetTimeouts(15000,15000,15000,15000)";

// The default arguments give 15000 in the first test. Here 0, -2 and INT32_MIN fall back to the
// same 15000 ms, while 30 becomes 30 × 1000 = 30000. With no SetTimeouts call, Open moves to index
// 0.
INSTANTIATE_TEST_SUITE_P(
    VerbsAndTimeouts, HttpRequestCall,
    ::testing::Values(
        // The verb comes from the method, clamped to GET.
        CallCase{"Method0", {.method = 0}, 1, "Open(GET,http://www.site.example/,false)"},
        CallCase{"Method1", {.method = 1}, 1, "Open(POST,http://www.site.example/,false)"},
        CallCase{"Method2", {.method = 2}, 1, "Open(HEAD,http://www.site.example/,false)"},
        CallCase{"Method3", {.method = 3}, 1, "Open(GET,http://www.site.example/,false)"},
        CallCase{"MethodMinus1", {.method = -1}, 1, "Open(GET,http://www.site.example/,false)"},
        CallCase{"MethodMin", {.method = INT32_MIN}, 1, "Open(GET,http://www.site.example/,false)"},
        // One value for all four time-outs; -1 makes no call.
        CallCase{"TimeoutMinus1", {.timeout_s = -1}, 0, "Open(GET,http://www.site.example/,false)"},
        CallCase{"Timeout0", {.timeout_s = 0}, 0, kTimeouts15},
        CallCase{"TimeoutMinus2", {.timeout_s = -2}, 0, kTimeouts15},
        CallCase{"TimeoutMin", {.timeout_s = INT32_MIN}, 0, kTimeouts15},
        CallCase{"Timeout1", {.timeout_s = 1}, 0, "SetTimeouts(1000,1000,1000,1000)"},
        CallCase{"Timeout30", {.timeout_s = 30}, 0, "SetTimeouts(30000,30000,30000,30000)"},
        // Beyond 32 bits of milliseconds: held at the largest value instead of overflowing.
        CallCase{"TimeoutMax", {.timeout_s = INT32_MAX}, 0,
                 "SetTimeouts(2147483647,2147483647,2147483647,2147483647)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Send sits five from the end of the log, just before the four entries of kReads.
TEST(HttpRequestCalls, ByteBodyBeatsTextBodyAndAnEmptyByteBodySendsTheText) {
  RecordingFactory bytes_given;
  http_request({.url = kUrl, .post_data = "text", .post_bytes = {'b', 0, 'y'}}, bytes_given);
  // The explicit length 15 keeps the zero byte inside the expected string; a plain literal would
  // end at it.
  EXPECT_EQ(bytes_given.log->calls.at(bytes_given.log->calls.size() - 5), std::string("Send(bytes:b\0y)", 15));

  RecordingFactory empty_bytes;
  // A byte body that is given but empty counts as absent, so the text body is sent.
  http_request({.url = kUrl, .post_data = "text", .post_bytes = {}}, empty_bytes);
  EXPECT_EQ(empty_bytes.log->calls.at(empty_bytes.log->calls.size() - 5), "Send(text:text)");
}

struct ProxyCase {
  const char* name;
  HttpRequestArgs args;
  // The exact calls expected before the first default header.
  Calls before_headers;
};

static void PrintTo(const ProxyCase& c, std::ostream* os) { *os << c.name; }

class HttpRequestProxy : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(HttpRequestProxy, CallsProxyCredentialsAndRedirectOptionAsGiven) {
  RecordingFactory factory;
  HttpRequestArgs args = GetParam().args;
  args.url = kUrl;
  // Timeout -1 removes SetTimeouts, so the list starts at SetProxy or Open.
  args.timeout_s = -1;
  http_request(args, factory);
  const Calls& calls = factory.log->calls;
  // Copies the first n calls; the cast is needed because iterator arithmetic takes a signed
  // difference.
  const Calls before(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(GetParam().before_headers.size()));
  EXPECT_EQ(before, GetParam().before_headers);
  // The next call must be the first default header, so nothing may sit between the proxy setup and
  // the defaults.
  EXPECT_EQ(calls.at(GetParam().before_headers.size()), "SetRequestHeader(Accept|*/*)");
}

static const char kOpen[] = "Open(GET,http://www.site.example/,false)";

// SetProxy with setting 2 comes before Open, and SetCredentials comes after it, only when a proxy
// is given. The flag defaults to 1, a 0 is kept, and a missing password is passed as empty. A
// non-zero no_redirect, 5 here, adds Option(6,0) after the credentials.
INSTANTIATE_TEST_SUITE_P(
    Combinations, HttpRequestProxy,
    ::testing::Values(
        ProxyCase{"UserWithoutProxy", {.proxy_user = "u", .proxy_password = "p"}, {kOpen}},
        ProxyCase{"ProxyWithoutUser", {.proxy = "10.0.0.1:8080"}, {"SetProxy(2,10.0.0.1:8080)", kOpen}},
        ProxyCase{"ProxyAndUser",
                  {.proxy = "h:1", .proxy_user = "u", .proxy_password = "p"},
                  {"SetProxy(2,h:1)", kOpen, "SetCredentials(u,p,1)"}},
        ProxyCase{"FlagZeroStaysZero",
                  {.proxy = "h:1", .proxy_user = "u", .proxy_cred_flag = 0},
                  {"SetProxy(2,h:1)", kOpen, "SetCredentials(u,,0)"}},
        ProxyCase{"NoRedirectAfterCredentials",
                  {.no_redirect = 5, .proxy = "h:1", .proxy_user = "u"},
                  {"SetProxy(2,h:1)", kOpen, "SetCredentials(u,,1)", "Option(6,0)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The factory yields an empty reference, so no call can be made. Every output keeps its earlier
// value, unlike the failed request in the next test.
TEST(HttpRequestCalls, ObjectThatCannotBeCreatedLeavesTheRecordUntouched) {
  Text cookies = "a = 1", new_cookies = "old", headers = "X: 1", response_headers = "old headers";
  std::int32_t status = 7;
  const ByteSet body = http_request({.url = kUrl,
                                     .cookies = &cookies,
                                     .new_cookies = &new_cookies,
                                     .headers = &headers,
                                     .response_headers = &response_headers,
                                     .status = &status},
                                    [] { return RequestObjectRef(); });
  EXPECT_TRUE(body.empty());
  EXPECT_EQ(cookies, "a = 1");
  EXPECT_EQ(new_cookies, "old");
  EXPECT_EQ(headers, "X: 1");
  EXPECT_EQ(response_headers, "old headers");
  EXPECT_EQ(status, 7);
  EXPECT_EQ(com_init_count(), 0);
}

// An empty reused reference skips the factory, yet it ends like a failed request. Status, response
// headers and new cookies are reset, and the jar is still normalised from "a = 1;b=2" to "a=1;
// b=2".
TEST(HttpRequestCalls, ReuseObjectHoldingNoneCreatesNothingAndEndsAsAFailedRequest) {
  int created = 0;
  RequestObjectRef none;
  Text cookies = "a = 1;b=2", new_cookies = "old", headers, response_headers = "old";
  std::int32_t status = 7;
  const ByteSet body = http_request({.url = kUrl,
                                     .cookies = &cookies,
                                     .new_cookies = &new_cookies,
                                     .headers = &headers,
                                     .response_headers = &response_headers,
                                     .status = &status,
                                     .reuse_object = &none},
                                    [&] {
                                      ++created;
                                      return RequestObjectRef();
                                    });
  EXPECT_EQ(created, 0);
  EXPECT_TRUE(body.empty());
  EXPECT_EQ(response_headers, "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(new_cookies, "");
  EXPECT_EQ(cookies, "a=1; b=2");  // still passes through the merge
  // The headers output receives the sent header text, which begins with the Accept default.
  EXPECT_EQ(headers.substr(0, 11), "Accept: */*");
  EXPECT_EQ(com_init_count(), 0);
}

TEST(HttpRequestCalls, ReuseObjectIsUsedAndKeptByTheCaller) {
  RecordingFactory factory;
  RequestObjectRef mine = factory();
  int created = 0;
  http_request({.url = kUrl, .timeout_s = -1, .reuse_object = &mine}, [&] {
    ++created;
    return factory();
  });
  EXPECT_EQ(created, 0);
  // A use count of 1 shows that http_request kept no reference of its own after returning.
  EXPECT_EQ(mine.use_count(), 1);
  // Timeout -1 leaves Open as the first call.
  EXPECT_EQ(factory.log->calls.front(), kOpen);
  EXPECT_EQ(factory.log->calls.back(), "Status");  // not released: the caller still holds it
}

TEST(HttpRequestCalls, CollectsSetCookieLinesAndWritesTheNameInOneCase) {
  RecordingFactory factory;
  // Header names are matched in any letter case at the start of a line, and only those line starts
  // are rewritten.
  factory.response.header_text =
      "set-cookie: a=1; path=/\r\n"
      "SET-COOKIE:b = 2\r\n"
      "X-Info: mentions Set-Cookie\r\n"
      "X-Other: Set-Cookie; y\r\n"
      "\r\n";
  // The status is truncated toward zero, so 404.9 becomes 404.
  factory.response.status = 404.9;
  Text cookies = "b=old; c=3", new_cookies, response_headers;
  std::int32_t status = 0;
  http_request({.url = kUrl,
                .cookies = &cookies,
                .new_cookies = &new_cookies,
                .response_headers = &response_headers,
                .status = &status},
               factory);
  EXPECT_EQ(response_headers,
            "Set-Cookie: a=1; path=/\r\nSet-Cookie:b = 2\r\nX-Info: mentions Set-Cookie\r\n"
            "X-Other: Set-Cookie; y\r\n\r\n");
  EXPECT_EQ(status, 404);
  // A line without ";" enters whole less "Set-Cookie:"; one with ";" but no "Set-Cookie:" adds an empty last
  // item, which the merge's split drops.
  EXPECT_EQ(new_cookies, "a=1;b=2;X-Info:mentionsSet-Cookie;");
  // b=old gives way to b=2, and c=3, whose name is new to the list, follows the new items.
  EXPECT_EQ(cookies, "a=1; b=2; X-Info:mentionsSet-Cookie; c=3");
}

struct StatusCase {
  double reported;
  std::int32_t status;
};

static void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.reported; }

class HttpRequestStatus : public ::testing::TestWithParam<StatusCase> {};

// Truncation toward zero takes -1.9 to -1. Keeping the low 32 bits takes 2^32 + 302 to 302 and
// 3000000000 to 3000000000 - 2^32 = -1294967296. The integer value of 1e300 is a multiple of 2^32,
// so it becomes 0.
TEST_P(HttpRequestStatus, KeepsTheLow32BitsOfTheTruncatedNumber) {
  RecordingFactory factory;
  factory.response.status = GetParam().reported;
  std::int32_t status = 12345;
  http_request({.url = kUrl, .status = &status}, factory);
  EXPECT_EQ(status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Numbers, HttpRequestStatus,
                         ::testing::Values(StatusCase{200.0, 200}, StatusCase{-1.9, -1},
                                           StatusCase{4294967296.0 + 302, 302},
                                           StatusCase{3000000000.0, -1294967296}, StatusCase{1e300, 0}));
