// The request object while a host name is being looked up and the look-up hangs (this executable's getaddrinfo
// sleeps for kSlowLookupHost): the Send still ends by its time-outs, and the look-up it leaves behind holds nothing
// once it returns and changes nothing with its late answer.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>

#include "platform/http_request_object.h"
#include "tests/support/fixture_server.h"
#include "tests/support/slow_lookup.h"

using namespace std::chrono_literals;

// Half a second for each phase: the connect phase (look-up and connection) may last 1 s, the whole Send 2 s.
constexpr std::int32_t kPhaseMs = 500;
constexpr double kConnectPhaseS = 1.0;
constexpr double kSendLimitS = 2.0;

struct Outcome {
  double seconds = 0;
  double status = -1;
  ByteSet body;
};

static Outcome get(HttpRequestObject& object, const std::string& url) {
  object.SetTimeouts(kPhaseMs, kPhaseMs, kPhaseMs, kPhaseMs);
  object.Open("GET", url, false);
  const auto start = std::chrono::steady_clock::now();
  object.Send(Text());
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), object.Status(),
          object.ResponseBody()};
}

static std::size_t open_descriptor_count() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// The count once it has stopped changing: a fixture's side of a closed connection may take a moment to go.
static std::size_t settled_descriptor_count() {
  std::size_t count = open_descriptor_count();
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(50ms);
    const std::size_t now = open_descriptor_count();
    if (now == count) break;
    count = now;
  }
  return count;
}

// Whether the count comes back to `expected` within `limit`: the look-up thread closes its end of libcurl's
// wake-up pair just after getaddrinfo has returned.
static bool descriptor_count_returns_to(std::size_t expected, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (open_descriptor_count() != expected) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

struct HangCase {
  const char* label;
  // The URL the Send opens, given the loopback site and the slow name's URL.
  std::string (*start_url)(const FixtureServer& site, const std::string& slow_url);
};

static void PrintTo(const HangCase& c, std::ostream* os) { *os << c.label; }

class SendWhileANameHangs : public ::testing::TestWithParam<HangCase> {};

TEST_P(SendWhileANameHangs, EndsAtTheConnectLimitAndTheLateAnswerChangesNothing) {
  // Where the late answer points: 127.0.0.1 at this server's port. Nothing may ever reach it.
  FixtureServer late_target({http_reply(200, {}, "late")});
  const std::string slow_url =
      "http://" + std::string(kSlowLookupHost) + ":" + std::to_string(late_target.port()) + "/";
  FixtureServer site([&slow_url](const ReceivedRequest& r) {
    if (r.request_line.starts_with("GET /away ")) return http_reply(302, {"Location: " + slow_url});
    return http_reply(200, {}, "home");
  });
  const RequestObjectRef object = create_http_request_object();
  ASSERT_TRUE(object);
  // A first Send opens what the handle keeps between requests, so the count below is the steady one.
  ASSERT_EQ(get(*object, site.url("/")).status, 200);
  const std::size_t descriptors_before = settled_descriptor_count();
  const std::size_t lookups_before = slow_lookups_returned();

  const Outcome out = get(*object, GetParam().start_url(site, slow_url));
  EXPECT_EQ(out.status, 0);
  EXPECT_TRUE(out.body.empty());
  EXPECT_GT(out.seconds, kConnectPhaseS - 0.1);  // ended by the connect phase's limit, not by a quick failure
  EXPECT_LT(out.seconds, kSendLimitS);
  EXPECT_EQ(slow_lookups_returned(), lookups_before) << "the Send waited for the look-up";

  ASSERT_TRUE(wait_for_slow_lookups_returned(lookups_before + 1, slow_lookup_delay() + 10s));
  EXPECT_TRUE(descriptor_count_returns_to(descriptors_before, 3s))
      << open_descriptor_count() << " open, " << descriptors_before << " before the Send";
  EXPECT_EQ(late_target.connection_count(), 0u);
  EXPECT_TRUE(late_target.requests().empty());

  const Outcome next = get(*object, site.url("/"));
  EXPECT_EQ(next.status, 200);
  EXPECT_EQ(std::string(next.body.begin(), next.body.end()), "home");
}

INSTANTIATE_TEST_SUITE_P(
    Hops, SendWhileANameHangs,
    ::testing::Values(
        HangCase{"first_address", [](const FixtureServer&, const std::string& slow_url) { return slow_url; }},
        HangCase{"redirect_target", [](const FixtureServer& site, const std::string&) { return site.url("/away"); }}),
    [](const auto& info) { return std::string(info.param.label); });
