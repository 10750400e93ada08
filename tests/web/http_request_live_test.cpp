// http_request against the loopback fixture server: what goes on the wire and what comes back.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/fixture_proxy.h"
#include "tests/support/fixture_server.h"
#include "tests/support/tls_stub_server.h"
#include "web/http_request.h"

using std::chrono::steady_clock;

// The caller's variables of one request.
struct Outcome {
  ByteSet body;
  Text cookies;
  Text new_cookies;
  Text response_headers;
  // Starts at -1, so a written 0 can be told apart from an untouched field.
  std::int32_t status = -1;
};

// Points all four outputs at fields of the result, seeds the jar from cookies, which is empty by
// default, and uses the default factory.
static Outcome run(HttpRequestArgs args, Text cookies = {}) {
  Outcome out;
  out.cookies = std::move(cookies);
  args.cookies = &out.cookies;
  args.new_cookies = &out.new_cookies;
  args.response_headers = &out.response_headers;
  args.status = &out.status;
  out.body = http_request(args);
  return out;
}

// Turns a byte body into text for comparison.
static std::string as_string(const ByteSet& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(HttpRequestLive, QueryStyleRequestSendsTheFiveDefaultsInOrderAndCookieOnlyWithAJar) {
  // The replies are served one per request, in order.
  FixtureServer server({http_reply(200, {}, "first"), http_reply(200, {}, "second")});
  // The query is already percent-escaped and goes on the request line unchanged.
  const Text url = server.url("/list.php?s=%D6%D0");
  run({.url = url, .method = 1});
  // The same request as before, except that the jar now holds two cookies.
  run({.url = url, .method = 1}, "sid=1; lang=cn");

  const std::vector<ReceivedRequest> seen = server.requests();
  ASSERT_EQ(seen.size(), 2u);
  // Expected order: Host, then Cookie only when a jar is given, the five defaults, then Connection
  // and Content-Length.
  const std::vector<std::string> defaults = {"Accept", "Referer", "Accept-Language", "User-Agent", "Content-Type"};
  const std::vector<std::string> tail = {"Connection", "Content-Length"};
  std::vector<std::string> without_jar = {"Host"};
  without_jar.insert(without_jar.end(), defaults.begin(), defaults.end());
  without_jar.insert(without_jar.end(), tail.begin(), tail.end());
  std::vector<std::string> with_jar = {"Host", "Cookie"};
  with_jar.insert(with_jar.end(), defaults.begin(), defaults.end());
  with_jar.insert(with_jar.end(), tail.begin(), tail.end());

  EXPECT_EQ(seen[0].request_line, "POST /list.php?s=%D6%D0 HTTP/1.1");
  EXPECT_EQ(seen[0].header_names(), without_jar);
  EXPECT_EQ(seen[1].header_names(), with_jar);
  EXPECT_EQ(seen[1].header("Cookie"), "sid=1; lang=cn");
  const ReceivedRequest& r = seen[0];
  EXPECT_EQ(r.header("Host"), "127.0.0.1:" + std::to_string(server.port()));
  EXPECT_EQ(r.header("Accept"), "*/*");
  EXPECT_EQ(r.header("Referer"), url);
  EXPECT_EQ(r.header("Accept-Language"), "zh-cn");
  EXPECT_EQ(r.header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)");
  EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(r.header("Connection"), "Keep-Alive");
  // A POST with no post data still carries Content-Length 0 and an empty body.
  EXPECT_EQ(r.header("Content-Length"), "0");
  EXPECT_EQ(r.body, "");
}

TEST(HttpRequestLive, CollectsSetCookieLinesWithAttributesAndInAnyLetterCase) {
  // Three Set-Cookie lines: one with attributes, one with spaces around the "=", and one with a
  // lower-case name.
  FixtureServer server({http_reply(200,
                                   {"Set-Cookie: sid=abc; path=/; HttpOnly", "Set-Cookie: lang = cn ; expires=x",
                                    "set-cookie: theme=dark"},
                                   "ok")});
  const Outcome out = run({.url = server.url()}, "lang=en; old=1");
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(as_string(out.body), "ok");
  // Each line keeps only its text before the first ";", with spaces removed, so "lang = cn ;
  // expires=x" gives "lang=cn".
  EXPECT_EQ(out.new_cookies, "sid=abc;lang=cn;theme=dark");
  // The old lang=en is replaced by the new lang=cn, and old=1 follows the new items.
  EXPECT_EQ(out.cookies, "sid=abc; lang=cn; theme=dark; old=1");
  EXPECT_NE(out.response_headers.find("\r\nSet-Cookie: theme=dark\r\n"), std::string::npos);
  // The lower-case name reaches response_headers rewritten as "Set-Cookie".
  EXPECT_EQ(out.response_headers.find("set-cookie"), std::string::npos);
}

TEST(HttpRequestLive, RedirectThatSetsACookieIsFollowedWithTheCookieOrReturnedWhenNotFollowed) {
  // A POST to /start gets a 302 that sets a cookie. Any other request gets a 200 that echoes its
  // request line and Cookie header.
  auto handler = [](const ReceivedRequest& r) {
    if (r.request_line.rfind("POST /start ", 0) == 0)
      return http_reply(302, {"Location: /final", "Set-Cookie: hop=1; path=/"}, "moved");
    return http_reply(200, {"X-Final: yes"}, "final:" + r.request_line + "|" + r.header("Cookie"));
  };
  FixtureServer server(handler);
  const Outcome followed = run({.url = server.url("/start"), .method = 1});
  EXPECT_EQ(followed.status, 200);
  // The POST continues as a GET and carries the cookie the redirect set.
  EXPECT_EQ(as_string(followed.body), "final:GET /final HTTP/1.1|hop=1");
  EXPECT_NE(followed.response_headers.find("X-Final: yes\r\n"), std::string::npos);
  EXPECT_EQ(followed.response_headers.find("Location"), std::string::npos);
  EXPECT_EQ(followed.new_cookies, "");  // only the final response's headers count

  // A non-zero no_redirect stops at the 302 and returns its body and cookie.
  const Outcome stopped = run({.url = server.url("/start"), .method = 1, .no_redirect = 1});
  EXPECT_EQ(stopped.status, 302);
  EXPECT_EQ(as_string(stopped.body), "moved");
  EXPECT_EQ(stopped.new_cookies, "hop=1");
  // Three requests reached the server: /start and /final, then /start again.
  EXPECT_EQ(server.requests().size(), 3u);
}

TEST(HttpRequestLive, ErrorStatusAndBodyWithZeroBytesComeBackWhole) {
  // The explicit length 4 keeps both zero bytes in the reply body.
  FixtureServer server({http_reply(404, {}, "no such page"), http_reply(200, {}, std::string("a\0b\0", 4))});
  const Outcome missing = run({.url = server.url("/missing")});
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(as_string(missing.body), "no such page");
  const Outcome zeros = run({.url = server.url("/zeros")});
  EXPECT_EQ(zeros.body, (ByteSet{'a', 0, 'b', 0}));
}

// Nothing accepts connections on this port, so the request fails before any response.
TEST(HttpRequestLive, RefusedConnectionGivesEmptyResultsAndStillMergesTheJar) {
  RefusingPort refusing;
  const Outcome out =
      run({.url = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/", .method = 1}, "a = 1;b=2");
  EXPECT_TRUE(out.body.empty());
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.response_headers, "");
  EXPECT_EQ(out.new_cookies, "");
  // The jar is still normalised, which shows the merge runs on failure too.
  EXPECT_EQ(out.cookies, "a=1; b=2");
}

TEST(HttpRequestLive, ServerClosingMidBodyGivesAFailedRequest) {
  // Content-Length promises 100 bytes, but only ten arrive before the server closes.
  FixtureServer server({FixtureReply{"HTTP/1.1 200 OK\r\nSet-Cookie: a=1\r\nContent-Length: 100\r\n\r\nonly ten.."}});
  const Outcome out = run({.url = server.url()});
  EXPECT_TRUE(out.body.empty());
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.response_headers, "");
  // The Set-Cookie line had already arrived, yet a failed request reports no cookies.
  EXPECT_EQ(out.new_cookies, "");
}

TEST(HttpRequestLive, StalledServerEndsAfterTheReceiveTimeout) {
  FixtureReply stall;
  stall.stall = true;
  FixtureServer server({stall});
  const auto start = steady_clock::now();
  // timeout_s 1 sets every time-out to 1000 ms, so the stalled reply ends after about one second.
  const Outcome out = run({.url = server.url(), .timeout_s = 1});
  const auto elapsed = std::chrono::duration<double>(steady_clock::now() - start).count();
  EXPECT_TRUE(out.body.empty());
  EXPECT_EQ(out.status, 0);
  EXPECT_GE(elapsed, 0.9);
  EXPECT_LT(elapsed, 4.0);  // the idle check runs at least once a second; room for a loaded machine
}

TEST(HttpRequestLive, HundredMegabyteBodyIsReadWholeWithTheQuerysTimeouts) {
  // 100 << 20 = 104857600 bytes. No timeout is given, so the default time-outs apply to the whole
  // transfer.
  constexpr std::size_t kSize = std::size_t{100} << 20;
  FixtureServer server({http_reply(200, {}, "", kSize)});
  const Outcome out = run({.url = server.url()});
  EXPECT_EQ(out.status, 200);
  ASSERT_EQ(out.body.size(), kSize);
  EXPECT_EQ(out.body.front(), 'x');
  EXPECT_EQ(out.body.back(), 'x');
}

// Ten thousand headers in one reply, to check that none is dropped when the lines are collected.
TEST(HttpRequestLive, TenThousandSetCookieLinesAllArrive) {
  constexpr int kCount = 10000;
  std::string head = "HTTP/1.1 200 OK\r\n";
  for (int i = 0; i < kCount; ++i) head += "Set-Cookie: c" + std::to_string(i) + "=v\r\n";
  head += "Content-Length: 0\r\nConnection: close\r\n\r\n";
  FixtureServer server({FixtureReply{head}});
  const Outcome out = run({.url = server.url()});
  EXPECT_EQ(out.status, 200);
  // The new text joins items with ";" and no spaces, starting at c0.
  EXPECT_EQ(out.new_cookies.substr(0, 12), "c0=v;c1=v;c2");
  EXPECT_EQ(out.new_cookies.substr(out.new_cookies.size() - 8), ";c9999=v");
  // 10000 items joined by "; " contain 9999 semicolons, so any lost or split item would change the
  // count.
  EXPECT_EQ(std::count(out.cookies.begin(), out.cookies.end(), ';'), kCount - 1);
}

TEST(HttpRequestLive, UrlWithSpaceLineBreakAndChineseIsEncodedAndInjectsNothing) {
  FixtureServer server({http_reply(200, {}, "ok")});
  // "中" in GBK is D6 D0.
  const Outcome out = run({.url = server.url("/a b\r\nX-Injected: 1\xD6\xD0")});
  EXPECT_EQ(out.status, 200);
  const ReceivedRequest r = server.requests().at(0);
  // The space becomes %20 and CR LF becomes %0D%0A. The GBK bytes D6 D0 are resent as the UTF-8
  // escapes %E4%B8%AD, so the injected text stays inside the request line.
  EXPECT_EQ(r.request_line, "GET /a%20b%0D%0AX-Injected:%201%E4%B8%AD HTTP/1.1");
  EXPECT_FALSE(r.has_header("X-Injected"));
  // The Referer default names the address with its line break escaped, so no line of its own comes of it.
  EXPECT_EQ(r.header("Referer"), server.url("/a b%0D%0AX-Injected: 1\xD6\xD0"));
}

TEST(HttpRequestLive, ProxyWithCredentialsCarriesTheRequest) {
  FixtureServer origin({http_reply(200, {"Set-Cookie: via=proxy"}, "through")});
  // The proxy accepts only the user "agent" with the password "s3cret".
  FixtureProxy proxy("agent", "s3cret");
  const Outcome out = run({.url = origin.url("/p"), .method = 1, .proxy = proxy.address(), .proxy_user = "agent",
                           .proxy_password = "s3cret"});
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(as_string(out.body), "through");
  EXPECT_EQ(out.new_cookies, "via=proxy");
  ASSERT_EQ(origin.requests().size(), 1u);
  EXPECT_EQ(origin.requests()[0].request_line, "POST /p HTTP/1.1");
  const std::vector<ReceivedRequest> at_proxy = proxy.requests();
  ASSERT_FALSE(at_proxy.empty());
  // Basic credentials are the base64 of "user:password". Only the last request seen by the proxy
  // is checked for them.
  EXPECT_EQ(at_proxy.back().header("Proxy-Authorization"), "Basic " + base64_encode("agent:s3cret"));
}

// A wrong password is rejected by the proxy. Its 407 comes back as the status, and the origin is
// never reached.
TEST(HttpRequestLive, ProxyRefusingTheCredentialsGivesItsStatus) {
  FixtureServer origin({http_reply(200, {}, "through")});
  FixtureProxy proxy("agent", "s3cret");
  const Outcome out =
      run({.url = origin.url(), .proxy = proxy.address(), .proxy_user = "agent", .proxy_password = "wrong"});
  EXPECT_EQ(out.status, 407);
  EXPECT_TRUE(origin.requests().empty());
}

// The stub's certificate is not trusted, so the handshake never completes and the request ends
// like any failed one.
TEST(HttpRequestLive, HttpsWithAnUntrustedCertificateFails) {
  TlsStubServer tls;
  const Outcome out = run({.url = "https://127.0.0.1:" + std::to_string(tls.port()) + "/", .method = 1});
  EXPECT_TRUE(out.body.empty());
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.response_headers, "");
  EXPECT_EQ(tls.completed_handshakes(), 0);
}

TEST(HttpRequestLive, JarCookiesStayWithTheHostTheyWereSentTo) {
  FixtureServer other({http_reply(200, {}, "elsewhere")});
  // The first server redirects to a different port, which the test treats as another host.
  FixtureServer first({http_reply(302, {"Location: " + other.url("/landing")})});
  const Outcome out = run({.url = first.url("/"), .method = 1}, "sid=secret");
  EXPECT_EQ(out.status, 200);
  EXPECT_EQ(first.requests().at(0).header("Cookie"), "sid=secret");
  // The redirected request to the other server carries none of the jar's cookies.
  EXPECT_FALSE(other.requests().at(0).has_header("Cookie"));
}

TEST(HttpRequestLive, RedirectWithAJarSendsOneCookieLineHoldingTheHopsCookieAndTheJar) {
  // The final handler counts Cookie headers, so the body shows whether the hop's cookie and the
  // jar were merged into one line.
  FixtureServer server([](const ReceivedRequest& r) {
    if (r.request_line.rfind("POST /start ", 0) == 0)
      return http_reply(302, {"Location: /final", "Set-Cookie: hop=1; path=/"}, "moved");
    int cookie_lines = 0;
    for (const auto& header : r.headers) cookie_lines += header.first == "Cookie" ? 1 : 0;
    return http_reply(200, {}, std::to_string(cookie_lines) + "|" + r.header("Cookie"));
  });
  const Outcome out = run({.url = server.url("/start"), .method = 1}, "sid=1; lang=cn");
  EXPECT_EQ(out.status, 200);
  // One Cookie line holds the redirect's cookie first, then the jar's items in their own order.
  EXPECT_EQ(as_string(out.body), "1|hop=1; sid=1; lang=cn");
  EXPECT_EQ(server.requests().at(0).header("Cookie"), "sid=1; lang=cn");
}

TEST(HttpRequestLive, ReusedObjectSendsNoCookieOfAnEarlierCall) {
  FixtureServer server([](const ReceivedRequest& r) {
    if (r.request_line.rfind("POST /login ", 0) == 0)
      return http_reply(302, {"Location: /home", "Set-Cookie: stale=1"}, "", 0, true);
    // The reply echoes the Cookie header it received.
    return http_reply(200, {}, r.header("Cookie"), 0, true);
  });
  RequestObjectRef object = create_http_request_object();
  ASSERT_TRUE(object);
  const Outcome first = run({.url = server.url("/login"), .method = 1, .reuse_object = &object});
  // Within one call, the redirect's stale=1 is sent on to /home.
  EXPECT_EQ(as_string(first.body), "stale=1");
  const Outcome second = run({.url = server.url("/home"), .method = 1, .reuse_object = &object}, "sid=1");
  EXPECT_EQ(as_string(second.body), "sid=1");
  const Outcome third = run({.url = server.url("/home"), .method = 1, .reuse_object = &object});
  // A later call on the same object sends only its own jar, and an empty jar sends nothing.
  EXPECT_EQ(as_string(third.body), "");
  // A count of 1 shows that all three calls went over one connection.
  EXPECT_EQ(server.connection_count(), 1u);
}
