// A tiny forwarding HTTP proxy for tests, on 127.0.0.1 with an ephemeral port. It takes absolute-form requests,
// asks for Basic proxy credentials when it was given some (407 until they match), and forwards each request to
// a loopback origin only, reading the origin's answer until the origin closes and passing it back unchanged.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "tests/support/loopback_listener.h"
#include "tests/support/received_request.h"

class FixtureProxy {
 public:
  // Empty user: no credentials asked for.
  explicit FixtureProxy(std::string user = {}, std::string password = {});
  ~FixtureProxy() = default;
  FixtureProxy(const FixtureProxy&) = delete;
  FixtureProxy& operator=(const FixtureProxy&) = delete;

  int port() const { return listener_.port(); }
  // "127.0.0.1:PORT", the form a proxy setting takes.
  std::string address() const;
  // Every request the proxy received (the 407-answered ones too), in arrival order.
  std::vector<ReceivedRequest> requests() const;

 private:
  void serve(FixtureConnection& connection);
  std::string expected_authorization_;
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> received_;
  LoopbackListener listener_;
};

// Standard base64 with padding.
std::string base64_encode(std::string_view bytes);
