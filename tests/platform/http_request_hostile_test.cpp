// The request object against hostile servers on loopback: how long a Send may last, how much of a response it
// keeps, which bytes keep it alive, and where a redirect may not take it.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "platform/http_request_object.h"
#include "platform/http_request_object_trusting.h"
#include "platform/http_response_buffer.h"
#include "platform/http_transfer_limits.h"
#include "tests/support/fixture_server.h"
#include "tests/support/tls_stub_server.h"

using namespace std::chrono_literals;

// What a GET brought back, and how long its Send took.
struct Outcome {
  double seconds = 0;
  double status = -1;
  ByteSet body;
  std::string headers;
};

static Outcome get(RequestObjectRef object, const std::string& url, PhaseTimeouts t) {
  object->SetTimeouts(t.resolve_ms, t.connect_ms, t.send_ms, t.receive_ms);
  object->Open("GET", url, false);
  const auto start = std::chrono::steady_clock::now();
  object->Send(Text());
  Outcome out;
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out.status = object->Status();
  out.body = object->ResponseBody();
  out.headers = object->GetallResponseHeaders();
  return out;
}

static Outcome get(const std::string& url, PhaseTimeouts t) { return get(create_http_request_object(), url, t); }

static void expect_failed(const Outcome& out) {
  EXPECT_EQ(out.status, 0);
  EXPECT_TRUE(out.body.empty());
  EXPECT_EQ(out.headers, "");
}

// `head`, then `piece` again and again, `gap` before each, for `total` at most.
static FixtureReply trickle(std::string head, std::string piece, std::chrono::milliseconds gap,
                            std::chrono::milliseconds total) {
  FixtureReply reply{std::move(head)};
  reply.pieces = {std::move(piece)};
  reply.piece_gap = gap;
  reply.piece_rounds = static_cast<std::size_t>(total / gap);
  return reply;
}

static const std::string kOpenEndedHead = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";

// Half a second for each phase: a Send may last 2 s in all, and the gaps of 100 ms never reach a phase's limit.
constexpr PhaseTimeouts kHalfSecond{500, 500, 500, 500};
constexpr double kSendLimitS = 2.0;
// Room for a loaded machine; smaller than what any of the faults below would add.
constexpr double kSlackS = 1.3;

struct TrickleCase {
  const char* label;
  FixtureServer::Handler site;
};

static void PrintTo(const TrickleCase& c, std::ostream* os) { *os << c.label; }

class SendOutlastingItsTimeouts : public ::testing::TestWithParam<TrickleCase> {};

TEST_P(SendOutlastingItsTimeouts, FailsAtTheSumOfThem) {
  FixtureServer server(GetParam().site);
  const Outcome out = get(server.url("/"), kHalfSecond);
  expect_failed(out);
  EXPECT_GT(out.seconds, kSendLimitS - 0.2);  // ended by the whole Send's bound, not a phase's
  EXPECT_LT(out.seconds, kSendLimitS + kSlackS);
}

INSTANTIATE_TEST_SUITE_P(
    Sites, SendOutlastingItsTimeouts,
    ::testing::Values(
        TrickleCase{"body_one_byte_every_100ms",
                    [](const ReceivedRequest&) { return trickle(kOpenEndedHead, "x", 100ms, 20s); }},
        TrickleCase{"header_line_every_100ms",
                    [](const ReceivedRequest&) { return trickle("HTTP/1.1 200 OK\r\n", "X-Slow: 1\r\n", 100ms, 20s); }},
        // The redirect's own body takes 1.8 s; the hop after it gets only what is left of the 2 s.
        TrickleCase{"across_a_redirect",
                    [](const ReceivedRequest& r) {
                      if (r.request_line.starts_with("GET /next "))
                        return trickle(kOpenEndedHead, "x", 100ms, 20s);
                      return trickle("HTTP/1.1 302 Found\r\nLocation: /next\r\nContent-Length: 18\r\n\r\n", "x",
                                     100ms, 1800ms);
                    }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(HttpRequestObjectBounds, APhaseWithoutALimitLeavesTheWholeSendUnbounded) {
  FixtureServer server(
      {trickle("HTTP/1.1 200 OK\r\nContent-Length: 25\r\nConnection: close\r\n\r\n", "x", 100ms, 2500ms)});
  const Outcome out = get(server.url("/"), {0, 500, 500, 500});
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(out.body, ByteSet(25, 'x'));
  EXPECT_GT(out.seconds, 2.4);
}

TEST(HttpRequestObjectBounds, HeaderLinesComingSlowerThanTheReceiveTimeoutInAllKeepTheRequestAlive) {
  // Ten lines 250 ms apart: 2.5 s of header, more than the 1 s receive time-out, less than the 4 s of the Send.
  FixtureReply reply{"HTTP/1.1 200 OK\r\n"};
  for (int i = 0; i < 10; ++i) reply.pieces.push_back("X-Slow-" + std::to_string(i) + ": 1\r\n");
  reply.pieces.push_back("Content-Length: 10\r\nConnection: close\r\n\r\nwhole body");
  reply.piece_gap = 250ms;
  FixtureServer server({reply});
  const Outcome out = get(server.url("/"), {1000, 1000, 1000, 1000});
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(std::string(out.body.begin(), out.body.end()), "whole body");
  EXPECT_EQ(out.headers.rfind("X-Slow-0: 1\r\n", 0), 0u);
  EXPECT_NE(out.headers.find("X-Slow-9: 1\r\nContent-Length: 10\r\n"), std::string::npos);
  EXPECT_GT(out.seconds, 2.5);
  EXPECT_LT(out.seconds, 4.0 + kSlackS);
}

// A reply of `head` and then `filler_count` bytes of filler.
static FixtureReply with_filler(std::string head, std::size_t filler_count) {
  FixtureReply reply{std::move(head)};
  reply.filler_count = filler_count;
  return reply;
}

static std::string header_lines(std::size_t bytes) {
  std::string lines;
  const std::string line = "X-Pad: " + std::string(1000, 'p') + "\r\n";
  while (lines.size() < bytes) lines += line;
  return lines;
}

constexpr PhaseTimeouts kRoomy{30000, 30000, 30000, 30000};

TEST(HttpRequestObjectBounds, BodyAtTheCapReadsWhole) {
  FixtureServer server({http_reply(200, {}, "", kMaxResponseBodyBytes)});
  const Outcome out = get(server.url("/"), kRoomy);
  EXPECT_EQ(out.status, 200);
  ASSERT_EQ(out.body.size(), kMaxResponseBodyBytes);
  EXPECT_EQ(out.body.back(), 'x');
}

struct OversizeCase {
  const char* label;
  FixtureReply reply;
};

static void PrintTo(const OversizeCase& c, std::ostream* os) { *os << c.label; }

class ResponsePastItsCap : public ::testing::TestWithParam<OversizeCase> {};

TEST_P(ResponsePastItsCap, FailsTheRequest) {
  FixtureServer server({GetParam().reply});
  expect_failed(get(server.url("/"), kRoomy));
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ResponsePastItsCap,
    ::testing::Values(
        OversizeCase{"announced_body_one_byte_over", http_reply(200, {}, "", kMaxResponseBodyBytes + 1)},
        OversizeCase{"endless_body", with_filler(kOpenEndedHead, kMaxResponseBodyBytes + (64u << 20))},
        OversizeCase{"header_block_of_2_MiB",
                     FixtureReply{"HTTP/1.1 200 OK\r\n" + header_lines(2u << 20) + "Content-Length: 2\r\n\r\nok"}}),
    [](const auto& info) { return std::string(info.param.label); });

struct TlsRedirectCase {
  const char* label;
  int status;             // what the https server answers, with a Location to the http server
  double result_status;   // what the request gives
};

static void PrintTo(const TlsRedirectCase& c, std::ostream* os) { *os << c.label; }

class RedirectFromHttps : public ::testing::TestWithParam<TlsRedirectCase> {};

// The https server is trusted, so the request gets as far as its answer: a redirect to http ends there.
TEST_P(RedirectFromHttps, NeverGoesOnOverHttp) {
  FixtureServer plain({http_reply(200, {}, "in the clear")});
  const TlsRedirectCase& c = GetParam();
  TlsStubServer tls(c.status == 200 ? "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nsecure"
                                    : "HTTP/1.1 " + std::to_string(c.status) + " Moved\r\nLocation: " +
                                          plain.url("/landing") + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
  RequestObjectRef object = create_http_request_object_trusting(tls.certificate_pem());
  ASSERT_TRUE(object);
  object->Open("POST", "https://127.0.0.1:" + std::to_string(tls.port()) + "/form", false);
  object->Send(Text("secret=1"));
  EXPECT_EQ(object->Status(), c.result_status);
  EXPECT_EQ(tls.completed_handshakes(), 1);
  EXPECT_TRUE(plain.requests().empty());
  if (c.result_status == 0) {
    EXPECT_TRUE(object->ResponseBody().empty());
    EXPECT_EQ(object->GetallResponseHeaders(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Statuses, RedirectFromHttps,
                         ::testing::Values(TlsRedirectCase{"answered_without_redirect", 200, 200},
                                           TlsRedirectCase{"found", 302, 0},
                                           TlsRedirectCase{"temporary_keeping_the_body", 307, 0}),
                         [](const auto& info) { return std::string(info.param.label); });
