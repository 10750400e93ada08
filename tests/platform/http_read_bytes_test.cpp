/*
 * Runs http_read_bytes against loopback fixture servers. It checks the GET it sends, that the body
 * is returned whatever the status, and that bytes are kept when the connection breaks. It also
 * checks the cut at kMaxBodyBytes, that a redirect is followed, and that a non-http URL or a port
 * with no answer gives an empty result.
 */
#include "platform/http_read_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/fixture_server.h"

namespace {

std::string as_string(const ByteSet& b) { return std::string(b.begin(), b.end()); }

}  // namespace

TEST(HttpReadBytes, SendsOneUncachedHttp10GetWithTheBrowserHeaders) {
  FixtureServer server({http_reply(200, {"Set-Cookie: a=1"}, "1.0")});
  // The fragment never reaches the wire: the request line carries only the path and query.
  EXPECT_EQ(as_string(http_read_bytes(server.url("/php/update.txt?x=1#frag"))), "1.0");
  // A cookie that a response set is not sent back by a later read.
  http_read_bytes(server.url("/again"));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  const ReceivedRequest& r = requests[0];
  EXPECT_EQ(r.request_line, "GET /php/update.txt?x=1 HTTP/1.0");
  EXPECT_EQ(r.header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)");
  EXPECT_EQ(r.header("Accept"), "*/*");
  EXPECT_FALSE(r.has_header("Pragma"));
  EXPECT_FALSE(r.has_header("Cache-Control"));
  EXPECT_FALSE(r.has_header("Referer"));
  EXPECT_FALSE(r.has_header("Authorization"));
  EXPECT_FALSE(requests[1].has_header("Cookie"));
  EXPECT_EQ(r.body, "");
}

TEST(HttpReadBytes, BodyOfAnyStatusIsTheResult) {
  struct Case {
    int status;
    std::string body;
  };
  for (const Case& c : {Case{404, "1.0"}, Case{500, "<html>oops</html>"}, Case{200, std::string("1.0\0x", 5)},
                        Case{204, ""}}) {
    FixtureServer server({http_reply(c.status, {}, c.body)});
    EXPECT_EQ(as_string(http_read_bytes(server.url("/v"))), c.body) << c.status;
  }
}

TEST(HttpReadBytes, BytesReceivedBeforeABrokenConnectionAreKept) {
  // The header promises 100 bytes, but the server closes after 12; those 12 are the result, not an
  // empty set.
  FixtureServer server({FixtureReply{"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n1.0 and then"}});
  EXPECT_EQ(as_string(http_read_bytes(server.url("/v"))), "1.0 and then");
}

TEST(HttpReadBytes, AnEndlessBodyIsCutAtTheLimit) {
  // The reply is "1.1" followed by 200 MiB of 'x' filler, far past the limit.
  FixtureServer server({http_reply(200, {}, "1.1", std::size_t{200} << 20)});
  const ByteSet body = http_read_bytes(server.url("/v"));
  // The result is cut to exactly kMaxBodyBytes, and its start is unchanged.
  ASSERT_EQ(body.size(), kMaxBodyBytes);
  EXPECT_EQ(as_string(ByteSet(body.begin(), body.begin() + 4)), "1.1x");
}

TEST(HttpReadBytes, FollowsARedirect) {
  FixtureServer target({http_reply(200, {}, "moved here")});
  FixtureServer server({http_reply(302, {"Location: " + target.url("/new")}, "old")});
  EXPECT_EQ(as_string(http_read_bytes(server.url("/v"))), "moved here");
}

TEST(HttpReadBytes, NothingWithoutAnAnswerOrForOtherSchemes) {
  RefusingPort refusing;
  // A port that refuses connections gives an empty result rather than an error.
  EXPECT_TRUE(http_read_bytes("http://127.0.0.1:" + std::to_string(refusing.port()) + "/v").empty());
  FixtureServer server({http_reply(200, {}, "1.0")});
  const std::string authority = "127.0.0.1:" + std::to_string(server.port());
  // Each URL has a scheme other than http, no scheme, or no host.
  for (const std::string& url : {"ftp://" + authority + "/v", std::string("file:///etc/hostname"), authority + "/v",
                                 std::string("http://"), std::string("")}) {
    EXPECT_TRUE(http_read_bytes(url).empty()) << url;
  }
  // None of them reached the server, so each was refused before any connection was made.
  EXPECT_EQ(server.requests().size(), 0u);
  // The scheme's letter case does not matter.
  EXPECT_EQ(as_string(http_read_bytes("HTTP://" + authority + "/v")), "1.0");
}
