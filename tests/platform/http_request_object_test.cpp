// The libcurl request object against the loopback fixture server: the wire form of what it sends and the form of
// what it hands back.
#include "platform/http_request_object.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/fixture_server.h"

// Opens synchronously with the given verb and URL. EXPECT_TRUE only records a failure, so a null
// object would still be dereferenced here.
static RequestObjectRef opened(const Text& verb, const Text& url) {
  RequestObjectRef object = create_http_request_object();
  EXPECT_TRUE(object);
  object->Open(verb, url, false);
  return object;
}

static std::string body_of(HttpRequestObject& object) {
  const ByteSet body = object.ResponseBody();
  return std::string(body.begin(), body.end());
}

// Host comes first, then the caller's headers in the order set, an empty value included, then
// Connection and Content-Length, with no Expect line. Content-Length is 8 because the text body
// goes out as its eight raw bytes, with no conversion of 0xD6 0xD0.
TEST(HttpRequestObject, SendsHeadersInTheOrderSetWithoutExpectAndTheTextBodyAsItsBytes) {
  FixtureServer server({http_reply(200, {}, "ok")});
  RequestObjectRef object = opened("POST", server.url("/form"));
  object->SetRequestHeader("Zeta", "1");
  object->SetRequestHeader("Alpha", "two words");
  object->SetRequestHeader("Empty", "");
  object->Send(Text("k=\xD6\xD0&x=1"));
  EXPECT_EQ(object->Status(), 200);

  const ReceivedRequest r = server.requests().at(0);
  EXPECT_EQ(r.request_line, "POST /form HTTP/1.1");
  EXPECT_EQ(r.header_names(),
            (std::vector<std::string>{"Host", "Zeta", "Alpha", "Empty", "Connection", "Content-Length"}));
  EXPECT_EQ(r.header("Alpha"), "two words");
  EXPECT_EQ(r.header("Content-Length"), "8");
  EXPECT_EQ(r.body, "k=\xD6\xD0&x=1");
}

TEST(HttpRequestObject, ByteBodyIsSentWithItsZeroBytes) {
  FixtureServer server({http_reply(200)});
  RequestObjectRef object = opened("POST", server.url());
  // The ByteSet body keeps its zero byte, so all three bytes arrive.
  object->Send(ByteSet{'a', 0, 'b'});
  EXPECT_EQ(server.requests().at(0).body, std::string("a\0b", 3));
}

// Dropped: values holding CR or LF, names with a space or a colon, and the empty name. Only X-Ok
// among the caller's headers reaches the server.
TEST(HttpRequestObject, HeaderThatWouldSplitTheRequestIsDropped) {
  FixtureServer server({http_reply(200)});
  RequestObjectRef object = opened("GET", server.url());
  object->SetRequestHeader("X-Ok", "1");
  object->SetRequestHeader("X-Bad", "1\r\nX-Injected: 1");
  object->SetRequestHeader("X-Bad2", "1\nX-Injected: 1");
  object->SetRequestHeader("Bad Name", "1");
  object->SetRequestHeader("Bad:Name", "1");
  object->SetRequestHeader("", "");
  object->Send(Text());
  const ReceivedRequest r = server.requests().at(0);
  EXPECT_EQ(r.header_names(), (std::vector<std::string>{"Host", "X-Ok", "Connection"}));
}

// The status line is left out. The bare-LF line comes back ending in CRLF, and the block ends with
// an empty line.
TEST(HttpRequestObject, ResponseHeadersAreTheFinalLinesWithCrLfAndAnEmptyLastLine) {
  FixtureServer server({FixtureReply{"HTTP/1.1 200 OK\r\nX-Case: Kept\r\nbare: lf\nContent-Length: 2\r\n"
                                     "Connection: close\r\n\r\nhi"}});
  RequestObjectRef object = opened("GET", server.url());
  object->Send(Text());
  EXPECT_EQ(object->GetallResponseHeaders(),
            "X-Case: Kept\r\nbare: lf\r\nContent-Length: 2\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(body_of(*object), "hi");
}

// Eleven requests reach the server: the first plus ten followed redirects. The next redirect fails
// the request, leaving status 0 and an empty body rather than the last "loop" reply.
TEST(HttpRequestObject, MoreThanTenRedirectsFail) {
  FixtureServer server([](const ReceivedRequest&) { return http_reply(302, {"Location: /again"}, "loop"); });
  RequestObjectRef object = opened("GET", server.url());
  object->Send(Text());
  EXPECT_EQ(object->Status(), 0);
  EXPECT_EQ(body_of(*object), "");
  EXPECT_EQ(server.requests().size(), 11u);
}

// A redirect to file: fails the whole request. file, ftp and a URL with no scheme fail directly.
TEST(HttpRequestObject, OnlyHttpAndHttpsAreReached) {
  FixtureServer server({http_reply(302, {"Location: file:///etc/hostname"}, "moved")});
  RequestObjectRef redirected = opened("GET", server.url());
  redirected->Send(Text());
  EXPECT_EQ(redirected->Status(), 0);
  EXPECT_EQ(body_of(*redirected), "");

  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "127.0.0.1/no-scheme"}) {
    RequestObjectRef object = opened("GET", url);
    object->Send(Text());
    EXPECT_EQ(object->Status(), 0) << url;
    EXPECT_EQ(body_of(*object), "") << url;
  }
}

// Without Open, neither SetRequestHeader nor Send raises anything; the object just reports
// nothing.
TEST(HttpRequestObject, CallsOutOfOrderFailSilently) {
  RequestObjectRef object = create_http_request_object();
  object->SetRequestHeader("X", "1");
  object->Send(Text("body"));
  EXPECT_EQ(object->Status(), 0);
  EXPECT_EQ(object->GetallResponseHeaders(), "");
  EXPECT_TRUE(object->ResponseBody().empty());
}

// The proxy points at port 1. A body of "direct" shows the request went straight to the server.
TEST(HttpRequestObject, ProxyFromTheEnvironmentIsNotUsed) {
  FixtureServer server({http_reply(200, {}, "direct")});
  ::setenv("http_proxy", "http://127.0.0.1:1", 1);
  RequestObjectRef object = opened("GET", server.url());
  object->Send(Text());
  ::unsetenv("http_proxy");
  EXPECT_EQ(body_of(*object), "direct");
}

// The server echoes request line, Cookie and body, joined by '|'. The final true in http_reply
// keeps connections open, so the connection count checks reuse.
TEST(HttpRequestObject, OneObjectServesTwoRequestsAndKeepsItsSettingsButNoCookie) {
  FixtureServer server([](const ReceivedRequest& r) {
    if (r.request_line.rfind("HEAD /login", 0) == 0)
      return http_reply(302, {"Location: /home", "Set-Cookie: s=1"}, "", 0, true);
    return http_reply(200, {}, r.request_line + "|" + r.header("Cookie") + "|" + r.body, 0, true);
  });
  RequestObjectRef object = create_http_request_object();
  object->Option(6, 0);
  object->Open("HEAD", server.url("/login"), false);
  object->Send(Text());
  // The first Send reports the 302 itself rather than following its Location.
  EXPECT_EQ(object->Status(), 302);
  object->Open("POST", server.url("/home"), false);
  object->Send(Text("b=1"));
  EXPECT_EQ(object->Status(), 200);
  // The cookie the first response set belonged to that request alone.
  EXPECT_EQ(body_of(*object), "POST /home HTTP/1.1||b=1");
  EXPECT_EQ(server.connection_count(), 1u);  // the second request went over the kept-alive connection
}

// The Cookie lines a request carried, in order.
static std::vector<std::string> cookie_lines(const ReceivedRequest& r) {
  std::vector<std::string> lines;
  for (const auto& [name, value] : r.headers)
    if (name == "Cookie") lines.push_back(value);
  return lines;
}

// POST /a gets a 302 and continues as GET /b with no body. The 307 from /b keeps that GET. The
// cookie set by each hop goes first in a single Cookie line, followed by the caller's text
// unchanged. hop=2 replaces hop=1 because the name is the same.
TEST(HttpRequestObject, RedirectsCarryOneCookieLineWithWhatTheHopsSetAndTheCallersText) {
  FixtureServer server([](const ReceivedRequest& r) {
    if (r.request_line.rfind("POST /a ", 0) == 0)
      return http_reply(302, {"Location: /b", "Set-Cookie: hop=1; path=/"}, "moved", 0, true);
    if (r.request_line.rfind("GET /b ", 0) == 0)
      return http_reply(307, {"Location: /c?x=1", "Set-Cookie: hop=2"}, "", 0, true);
    return http_reply(200, {"X-Final: yes"}, "done", 0, true);
  });
  RequestObjectRef object = opened("POST", server.url("/a"));
  object->SetRequestHeader("X-First", "1");
  object->SetRequestHeader("Cookie", "sid=1;  odd = spacing");
  object->Send(Text("k=v"));
  EXPECT_EQ(object->Status(), 200);
  EXPECT_EQ(body_of(*object), "done");
  EXPECT_EQ(object->GetallResponseHeaders().rfind("X-Final: yes\r\n", 0), 0u);

  const std::vector<ReceivedRequest> seen = server.requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].request_line, "POST /a HTTP/1.1");
  EXPECT_EQ(seen[0].body, "k=v");
  // The caller's text goes out byte for byte, in the place it was set.
  EXPECT_EQ(seen[0].header_names(), (std::vector<std::string>{"Host", "X-First", "Cookie", "Connection",
                                                              "Content-Length"}));
  EXPECT_NE(seen[0].head.find("\r\nCookie: sid=1;  odd = spacing\r\n"), std::string::npos);
  EXPECT_EQ(seen[1].request_line, "GET /b HTTP/1.1");
  EXPECT_EQ(seen[1].body, "");
  EXPECT_EQ(cookie_lines(seen[1]), (std::vector<std::string>{"hop=1; sid=1;  odd = spacing"}));
  EXPECT_EQ(seen[1].header("X-First"), "1");
  EXPECT_EQ(seen[2].request_line, "GET /c?x=1 HTTP/1.1");
  EXPECT_EQ(cookie_lines(seen[2]), (std::vector<std::string>{"hop=2; sid=1;  odd = spacing"}));
  // All three hops went over one kept-alive connection.
  EXPECT_EQ(server.connection_count(), 1u);
}

// 301, 302 and 303 turn POST into GET and drop the body. 307 and 308 keep both. HEAD stays HEAD
// after a 303. The relative Location "next" resolves against /first to /next.
TEST(HttpRequestObject, RedirectStatusDecidesWhetherVerbAndBodyGoOn) {
  struct Case {
    int status;
    const char* verb;
    const char* next_request_line;
    const char* next_body;
  };
  const Case cases[] = {
      {301, "POST", "GET /next HTTP/1.1", ""},     {302, "POST", "GET /next HTTP/1.1", ""},
      {303, "POST", "GET /next HTTP/1.1", ""},     {307, "POST", "POST /next HTTP/1.1", "k=v"},
      {308, "POST", "POST /next HTTP/1.1", "k=v"}, {303, "HEAD", "HEAD /next HTTP/1.1", ""},
  };
  for (const Case& c : cases) {
    FixtureServer server({http_reply(c.status, {"Location: next"}), http_reply(200)});
    RequestObjectRef object = opened(c.verb, server.url("/first"));
    object->Send(Text(std::string(c.verb) == "HEAD" ? "" : "k=v"));
    EXPECT_EQ(object->Status(), 200) << c.status;
    const std::vector<ReceivedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 2u) << c.status;
    EXPECT_EQ(seen[1].request_line, c.next_request_line) << c.status;
    EXPECT_EQ(seen[1].body, c.next_body) << c.status;
  }
}

// The stale cookie was picked up during the first Send's redirect. The second Send's redirect
// carries only the caller's fresh=1, so cookies gathered by one Send are gone by the next.
TEST(HttpRequestObject, CookiesOfOneSendDoNotReachTheNextThroughARedirect) {
  FixtureServer server([](const ReceivedRequest& r) {
    if (r.request_line.rfind("GET /set ", 0) == 0)
      return http_reply(302, {"Location: /show", "Set-Cookie: stale=1"}, "", 0, true);
    if (r.request_line.rfind("GET /jump ", 0) == 0) return http_reply(302, {"Location: /show"}, "", 0, true);
    return http_reply(200, {}, r.header("Cookie"), 0, true);
  });
  RequestObjectRef object = opened("GET", server.url("/set"));
  object->Send(Text());
  EXPECT_EQ(body_of(*object), "stale=1");
  object->Open("GET", server.url("/jump"), false);
  object->SetRequestHeader("Cookie", "fresh=1");
  object->Send(Text());
  EXPECT_EQ(body_of(*object), "fresh=1");
}

// The other server, on a different port, redirects back to the URL in X-Home, which lets the test
// see both the away hop and the return.
TEST(HttpRequestObject, CallersCookieAndAuthorizationStayWithTheFirstServer) {
  FixtureServer other([](const ReceivedRequest& r) {
    if (r.request_line.rfind("GET /back ", 0) == 0) return http_reply(302, {"Location: " + r.header("X-Home")});
    return http_reply(200, {}, "landed");
  });
  const std::string back = other.url("/back");
  FixtureServer first([back](const ReceivedRequest& r) {
    if (r.request_line.rfind("GET /start ", 0) == 0)
      return http_reply(302, {"Location: " + back, "Set-Cookie: hop=1"});
    return http_reply(200, {}, "home");
  });
  RequestObjectRef object = opened("GET", first.url("/start"));
  object->SetRequestHeader("Cookie", "sid=secret");
  object->SetRequestHeader("Authorization", "Bearer token");
  object->SetRequestHeader("X-Home", first.url("/home"));
  object->Send(Text());
  EXPECT_EQ(body_of(*object), "home");

  const ReceivedRequest away = other.requests().at(0);
  // Cookies do not tell ports apart, so the hop's own cookie goes to the other port of the same host name.
  EXPECT_EQ(cookie_lines(away), (std::vector<std::string>{"hop=1"}));
  // Authorization is not sent to the other port, while an ordinary header like X-Home is.
  EXPECT_FALSE(away.has_header("Authorization"));
  EXPECT_EQ(away.header("X-Home"), first.url("/home"));
  // Back on the first server, the caller's headers are sent again.
  const ReceivedRequest home = first.requests().at(1);
  EXPECT_EQ(home.request_line, "GET /home HTTP/1.1");
  // Back on the first server, the hop cookie comes before the caller's Cookie text, in one line.
  EXPECT_EQ(cookie_lines(home), (std::vector<std::string>{"hop=1; sid=secret"}));
  EXPECT_EQ(home.header("Authorization"), "Bearer token");
}
