// A loopback HTTP server for tests: it answers each request with exactly the bytes the test scripted (or that a
// handler returns), records every request it received byte for byte, and can stall or close early. It listens on
// 127.0.0.1 with an ephemeral port; the destructor stops it and joins its threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/loopback_listener.h"
#include "tests/support/received_request.h"

// One answer. The connection closes after it unless `keep_open` is set.
struct FixtureReply {
  std::string bytes;             // sent exactly as given (may be a partial response: then the server closes early)
  std::size_t filler_count = 0;  // then this many copies of `filler_byte`, streamed
  char filler_byte = 'x';
  // Then each of these pieces in turn, `piece_gap` before each, the whole list `piece_rounds` times over: a reply
  // that trickles. It stops early when the client goes.
  std::vector<std::string> pieces{};
  std::chrono::milliseconds piece_gap{0};
  std::size_t piece_rounds = 1;
  bool stall = false;            // send nothing and hold the connection until the server stops
  bool keep_open = false;        // after the answer, wait for the next request on the same connection
};

// A whole response: status line, the given header lines, Content-Length (of body plus filler_count) and
// "Connection: close" (or keep-alive when keep_open), the empty line, then the body.
FixtureReply http_reply(int status, std::initializer_list<std::string_view> header_lines = {},
                        std::string_view body = {}, std::size_t filler_count = 0, bool keep_open = false);

class FixtureServer {
 public:
  using Handler = std::function<FixtureReply(const ReceivedRequest&)>;
  // The handler runs on a connection thread for every request.
  explicit FixtureServer(Handler handler);
  // The n-th request gets the n-th reply; every request after the script gets the script's last reply.
  explicit FixtureServer(std::vector<FixtureReply> script);
  ~FixtureServer() = default;
  FixtureServer(const FixtureServer&) = delete;
  FixtureServer& operator=(const FixtureServer&) = delete;

  int port() const { return listener_.port(); }
  // "http://127.0.0.1:PORT" followed by path.
  std::string url(std::string_view path = "/") const;
  // Every request received so far, in arrival order.
  std::vector<ReceivedRequest> requests() const;
  std::size_t connection_count() const { return listener_.connection_count(); }

 private:
  void serve(FixtureConnection& connection);
  Handler handler_;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
  LoopbackListener listener_;  // last: its threads stop before the members they use go
};
