/*
 * Builds a TLS server context from a fresh P-256 key and a self-signed certificate, then gives it
 * a LoopbackListener callback that runs the server handshake on each connection's socket. The
 * context, the reply and the handshake counter live in State. The server owns State, and the
 * callback reaches it through a raw pointer, so the listener has to go before State does. A
 * completed handshake raises the counter. When the reply is non-empty, answer waits for the blank
 * line that ends a request head and writes the reply once.
 */
#include "tests/support/tls_stub_server.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <sys/socket.h>
#include <sys/time.h>

#include <atomic>
#include <stdexcept>

struct EvpPkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct X509Free {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct SslCtxFree {
  void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
struct SslFree {
  void operator()(SSL* ssl) const { SSL_free(ssl); }
};
struct BioFree {
  void operator()(BIO* bio) const { BIO_free(bio); }
};

// Kept behind a pointer so the callback's captured address stays fixed for the server's lifetime.
struct TlsStubServer::State {
  std::unique_ptr<SSL_CTX, SslCtxFree> ctx;
  std::string reply;
  std::atomic<int> completed{0};
};

// The PEM text of the context's certificate.
static std::string certificate_pem_of(SSL_CTX* ctx) {
  std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
  // Returns an empty string when the memory buffer cannot be made or the certificate cannot be
  // written.
  if (!bio || PEM_write_bio_X509(bio.get(), SSL_CTX_get0_certificate(ctx)) != 1) return {};
  char* data = nullptr;
  // data points into the BIO's own buffer, which has no terminator and dies with the BIO. The text
  // is therefore copied with its explicit size before returning.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

// Reads the request head, then sends the reply and closes the TLS session.
static void answer(SSL* ssl, const std::string& reply) {
  std::string head;
  char buffer[4096];
  // A head that spans several TLS records builds up here. A closed connection, an error or the 5 s
  // receive limit (n <= 0) gives up without replying.
  while (head.find("\r\n\r\n") == std::string::npos) {
    const int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) return;
    head.append(buffer, static_cast<std::size_t>(n));
  }
  // close_notify is sent only after the reply went out.
  if (SSL_write(ssl, reply.data(), static_cast<int>(reply.size())) > 0) SSL_shutdown(ssl);
}

// A P-256 key and a one-day self-signed certificate for CN=127.0.0.1.
static std::unique_ptr<SSL_CTX, SslCtxFree> self_signed_context() {
  std::unique_ptr<EVP_PKEY, EvpPkeyFree> key(EVP_EC_gen("P-256"));
  std::unique_ptr<X509, X509Free> cert(X509_new());
  std::unique_ptr<SSL_CTX, SslCtxFree> ctx(SSL_CTX_new(TLS_server_method()));
  if (!key || !cert || !ctx) throw std::runtime_error("openssl setup failed");
  // The version field is zero-based, so 2 marks an X.509 v3 certificate.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
  // 86400 seconds: the certificate is valid for one day from now.
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                             0);
  // The issuer is the subject itself, which makes the certificate self-signed.
  X509_set_issuer_name(cert.get(), name);
  // Signing comes after every field is set, because the signature covers them all.
  if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0 || SSL_CTX_use_certificate(ctx.get(), cert.get()) != 1 ||
      SSL_CTX_use_PrivateKey(ctx.get(), key.get()) != 1)
    throw std::runtime_error("certificate setup failed");
  return ctx;
}

TlsStubServer::TlsStubServer(std::string reply) : state_(std::make_unique<State>()) {
  state_->ctx = self_signed_context();
  state_->reply = std::move(reply);
  State* state = state_.get();
  listener_ = std::make_unique<LoopbackListener>([state](FixtureConnection& connection) {
    std::unique_ptr<SSL, SslFree> ssl(SSL_new(state->ctx.get()));
    if (!ssl || SSL_set_fd(ssl.get(), connection.fd()) != 1) return;
    // The socket blocks; a client that refuses the certificate closes it, which ends the handshake, and a client
    // that says nothing cannot hold the fixture for more than a few seconds.
    const timeval limit{5, 0};
    // The limit covers the reads inside SSL_accept and answer alike.
    setsockopt(connection.fd(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (SSL_accept(ssl.get()) != 1) return;
    // The handshake is counted before any request arrives, so a client that trusts the certificate
    // and sends nothing still counts.
    ++state->completed;
    if (!state->reply.empty()) answer(ssl.get(), state->reply);
  });
}

// The listener holds the callback that uses the raw State pointer. Resetting it first keeps it
// from outliving state_ whatever order the members are declared in.
TlsStubServer::~TlsStubServer() { listener_.reset(); }

int TlsStubServer::completed_handshakes() const { return state_->completed.load(); }

std::string TlsStubServer::certificate_pem() const { return certificate_pem_of(state_->ctx.get()); }
