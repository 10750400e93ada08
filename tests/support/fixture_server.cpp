/*
 * Builds scripted replies and serves them. Each connection thread reads a request, then records it
 * and asks the handler for a reply under one lock. It then writes the reply's bytes, its filler
 * and its trickled pieces, in that order. A scripted server is a handler over shared state, so all
 * connections draw from one script. A reply without keep_open ends the connection once it is sent.
 */
#include "tests/support/fixture_server.h"

#include <memory>

static std::string_view reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 404: return "Not Found";
    case 407: return "Proxy Authentication Required";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    default: return "Status";
  }
}

FixtureReply http_reply(int status, std::initializer_list<std::string_view> header_lines, std::string_view body,
                        std::size_t filler_count, bool keep_open) {
  FixtureReply reply;
  reply.bytes = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason_phrase(status)) + "\r\n";
  for (std::string_view line : header_lines) {
    reply.bytes += line;
    reply.bytes += "\r\n";
  }
  // Content-Length counts the filler that serve streams after these bytes, e.g. body "ab" with 10
  // filler bytes gives 12.
  reply.bytes += "Content-Length: " + std::to_string(body.size() + filler_count) + "\r\n";
  reply.bytes += keep_open ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
  reply.bytes += "\r\n";
  reply.bytes += body;
  reply.filler_count = filler_count;
  reply.keep_open = keep_open;
  return reply;
}

// The handler for a fixed script: the n-th call gets the n-th reply, later calls the last one.
static FixtureServer::Handler script_handler(std::vector<FixtureReply> script) {
  // shared_ptr lets every copy of the std::function share one script and one counter. serve calls
  // the handler under its mutex, so the counter needs no lock of its own.
  auto shared = std::make_shared<std::vector<FixtureReply>>(std::move(script));
  auto next = std::make_shared<std::size_t>(0);
  return [shared, next](const ReceivedRequest&) {
    // An empty script yields a default reply: no bytes, no pieces and not keep_open, so the
    // connection closes with nothing sent.
    if (shared->empty()) return FixtureReply{};
    // e.g. with three replies, calls 0, 1 and 2 get replies 0, 1 and 2, and every later call gets
    // reply 2.
    std::size_t i = std::min(*next, shared->size() - 1);
    ++*next;
    return (*shared)[i];
  };
}

FixtureServer::FixtureServer(Handler handler)
    : handler_(std::move(handler)), listener_([this](FixtureConnection& c) { serve(c); }) {}

FixtureServer::FixtureServer(std::vector<FixtureReply> script) : FixtureServer(script_handler(std::move(script))) {}

std::string FixtureServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port()) + std::string(path);
}

std::vector<ReceivedRequest> FixtureServer::requests() const {
  std::lock_guard lock(mutex_);
  return received_;
}

void FixtureServer::serve(FixtureConnection& connection) {
  for (;;) {
    std::optional<ReceivedRequest> request = connection.read_request();
    if (!request) return;
    FixtureReply reply;
    {
      // One lock for recording and answering keeps a script's order equal to the arrival order.
      std::lock_guard lock(mutex_);
      received_.push_back(*request);
      reply = handler_(*request);
    }
    // A stall reads and discards whatever the client sends until the fixture stops or the client
    // closes.
    if (reply.stall) {
      connection.wait_for_stop();
      return;
    }
    if (!connection.send_bytes(reply.bytes)) return;
    if (reply.filler_count > 0 && !connection.send_filler(reply.filler_count, reply.filler_byte)) return;
    for (std::size_t round = 0; round < reply.piece_rounds; ++round) {
      for (const std::string& piece : reply.pieces) {
        // pause returns false once the fixture is stopping, and a failed send means the client
        // went; either ends the connection.
        if (!connection.pause(reply.piece_gap) || !connection.send_bytes(piece)) return;
      }
    }
    if (!reply.keep_open) return;
  }
}
