// A picture that streams 64 MiB every 300 ms for `rounds` rounds, as a site that never ends one would, yet stops
// in the end so that a view without its memory bound fails a test instead of filling the machine.
#pragma once

#include <string>

#include "tests/support/fixture_server.h"

inline FixtureReply endless_picture(std::size_t rounds) {
  FixtureReply reply;
  reply.bytes = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n\x89PNG\r\n\x1A\n";
  reply.pieces = {std::string(std::size_t{64} << 20, 'x')};
  reply.piece_gap = std::chrono::milliseconds(300);
  reply.piece_rounds = rounds;
  return reply;
}
