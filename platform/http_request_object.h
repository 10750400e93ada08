// The HTTP request object: one object per request, driven member by member as the system's request object was.
// Every member fails silently: a call that cannot be carried out does nothing, and a read that has nothing to give
// returns the empty value of its kind (the empty byte set, the empty text, 0).
#pragma once

#include <cstdint>
#include <memory>

#include "text/text.h"

class HttpRequestObject {
 public:
  virtual ~HttpRequestObject() = default;

  // Milliseconds for name resolution, connection, sending and receiving (0 or less: no limit of the object's own).
  // Resolution and connection together bound the connect phase; sending and receiving bound the time without any
  // byte moving (each header line counts once it is complete, each body read at once), so a long response that keeps
  // flowing is not cut by them. A whole Send, with every
  // redirect it follows, lasts at most the sum of the four; when any of them is 0 or less that phase may take any
  // time, and so the Send has no such bound. Until this is called: 0, 60000, 30000, 30000 (no bound on the whole).
  virtual void SetTimeouts(std::int32_t resolve_ms, std::int32_t connect_ms, std::int32_t send_ms,
                           std::int32_t receive_ms) = 0;
  // Setting 2 with "host:port" names an HTTP proxy server; other settings are ignored.
  virtual void SetProxy(std::int32_t setting, const Text& proxy) = 0;
  // Verb "GET", "POST" or "HEAD" and a GBK URL of the http or https scheme; starts a new request.
  virtual void Open(const Text& verb, const Text& url, bool async) = 0;
  // Flags 1: credentials for the proxy; 0: for the server. After Open.
  virtual void SetCredentials(const Text& user, const Text& password, std::int32_t flags) = 0;
  // Writes an option; index 6 with 0 stops redirects from being followed.
  virtual void Option(std::int32_t index, std::int32_t value) = 0;
  // Adds one request header, after Open; headers go out in the order they were added.
  virtual void SetRequestHeader(const Text& name, const Text& value) = 0;
  // Sends the request with the text's bytes, or the byte array, as its body, and waits for the whole response.
  // Redirects are followed unless Option 6 stopped them; the cookies that responses set along the way go on to the
  // later hops of this Send, in one Cookie line with the caller's Cookie header while the hops stay on the first
  // server, and to no later Send. The caller's Cookie and Authorization headers never go to another server, and a
  // redirect from https to http is not followed. The request fails (every read then gives its empty value) when the
  // Send outlasts its time-outs, when a response body passes 256 MiB or its header block 1 MiB, or when a redirect
  // cannot be followed.
  virtual void Send(const Text& body) = 0;
  virtual void Send(const ByteSet& body) = 0;
  // The final response's body; empty before a successful Send.
  virtual ByteSet ResponseBody() = 0;
  // The final response's header lines as received, each ended by CR LF, then an empty line; no status line.
  virtual Text GetallResponseHeaders() = 0;
  // The final response's status; 0 before a successful Send.
  virtual double Status() = 0;
};

// What a variable without an object does when it is called: nothing, and every read gives the empty value.
class AbsentRequestObject : public HttpRequestObject {
 public:
  void SetTimeouts(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
  void SetProxy(std::int32_t, const Text&) override {}
  void Open(const Text&, const Text&, bool) override {}
  void SetCredentials(const Text&, const Text&, std::int32_t) override {}
  void Option(std::int32_t, std::int32_t) override {}
  void SetRequestHeader(const Text&, const Text&) override {}
  void Send(const Text&) override {}
  void Send(const ByteSet&) override {}
  ByteSet ResponseBody() override { return {}; }
  Text GetallResponseHeaders() override { return {}; }
  double Status() override { return 0; }
};

// A variable that holds a request object, or none; copying it takes another reference to the same object.
using RequestObjectRef = std::shared_ptr<HttpRequestObject>;

// A new request object over libcurl; none when it cannot be created.
RequestObjectRef create_http_request_object();
