// A loopback TLS endpoint for tests with a self-signed certificate made at start: it accepts connections and runs
// the server side of the handshake, so a client that checks certificates must refuse it.
#pragma once

#include "tests/support/loopback_listener.h"

class TlsStubServer {
 public:
  TlsStubServer();
  ~TlsStubServer();
  TlsStubServer(const TlsStubServer&) = delete;
  TlsStubServer& operator=(const TlsStubServer&) = delete;

  int port() const { return listener_->port(); }
  // Handshakes that completed (a checking client never lets one complete).
  int completed_handshakes() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::unique_ptr<LoopbackListener> listener_;
};
