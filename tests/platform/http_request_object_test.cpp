// The libcurl request object against the loopback fixture server: the wire form of what it sends and the form of
// what it hands back.
#include "platform/http_request_object.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/fixture_server.h"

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
  object->Send(ByteSet{'a', 0, 'b'});
  EXPECT_EQ(server.requests().at(0).body, std::string("a\0b", 3));
}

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

TEST(HttpRequestObject, ResponseHeadersAreTheFinalLinesWithCrLfAndAnEmptyLastLine) {
  FixtureServer server({FixtureReply{"HTTP/1.1 200 OK\r\nX-Case: Kept\r\nbare: lf\nContent-Length: 2\r\n"
                                     "Connection: close\r\n\r\nhi"}});
  RequestObjectRef object = opened("GET", server.url());
  object->Send(Text());
  EXPECT_EQ(object->GetallResponseHeaders(),
            "X-Case: Kept\r\nbare: lf\r\nContent-Length: 2\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(body_of(*object), "hi");
}

TEST(HttpRequestObject, MoreThanTenRedirectsFail) {
  FixtureServer server([](const ReceivedRequest&) { return http_reply(302, {"Location: /again"}, "loop"); });
  RequestObjectRef object = opened("GET", server.url());
  object->Send(Text());
  EXPECT_EQ(object->Status(), 0);
  EXPECT_EQ(body_of(*object), "");
  EXPECT_EQ(server.requests().size(), 11u);
}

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

TEST(HttpRequestObject, CallsOutOfOrderFailSilently) {
  RequestObjectRef object = create_http_request_object();
  object->SetRequestHeader("X", "1");
  object->Send(Text("body"));
  EXPECT_EQ(object->Status(), 0);
  EXPECT_EQ(object->GetallResponseHeaders(), "");
  EXPECT_TRUE(object->ResponseBody().empty());
}

TEST(HttpRequestObject, ProxyFromTheEnvironmentIsNotUsed) {
  FixtureServer server({http_reply(200, {}, "direct")});
  ::setenv("http_proxy", "http://127.0.0.1:1", 1);
  RequestObjectRef object = opened("GET", server.url());
  object->Send(Text());
  ::unsetenv("http_proxy");
  EXPECT_EQ(body_of(*object), "direct");
}

TEST(HttpRequestObject, OneObjectServesTwoRequestsAndKeepsItsCookiesAndSettings) {
  FixtureServer server([](const ReceivedRequest& r) {
    if (r.request_line.rfind("HEAD /login", 0) == 0)
      return http_reply(302, {"Location: /home", "Set-Cookie: s=1"}, "", 0, true);
    return http_reply(200, {}, r.request_line + "|" + r.header("Cookie") + "|" + r.body, 0, true);
  });
  RequestObjectRef object = create_http_request_object();
  object->Option(6, 0);
  object->Open("HEAD", server.url("/login"), false);
  object->Send(Text());
  EXPECT_EQ(object->Status(), 302);
  object->Open("POST", server.url("/home"), false);
  object->Send(Text("b=1"));
  EXPECT_EQ(object->Status(), 200);
  EXPECT_EQ(body_of(*object), "POST /home HTTP/1.1|s=1|b=1");
  EXPECT_EQ(server.connection_count(), 1u);  // the second request went over the kept-alive connection
}
