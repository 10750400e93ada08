// A loopback TLS endpoint for tests with a self-signed certificate made at start: it accepts connections and runs
// the server side of the handshake, so a client that checks certificates must refuse it. Given a reply, it answers
// a client that trusts the certificate: it reads the request head and sends the reply's bytes on every connection.
#pragma once

#include <memory>
#include <string>

#include "tests/support/loopback_listener.h"

class TlsStubServer {
 public:
  explicit TlsStubServer(std::string reply = {});
  ~TlsStubServer();
  TlsStubServer(const TlsStubServer&) = delete;
  TlsStubServer& operator=(const TlsStubServer&) = delete;

  int port() const { return listener_->port(); }
  // Handshakes that completed (a checking client never lets one complete).
  int completed_handshakes() const;
  // The certificate, in PEM, for a client that is to trust it.
  std::string certificate_pem() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::unique_ptr<LoopbackListener> listener_;
};
