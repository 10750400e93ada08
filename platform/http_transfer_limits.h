// How long one Send of the request object may take: the four time-outs it was given, the bound on the whole Send
// that they make, and the watch on bytes moving that the send and receive time-outs need.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

struct PhaseTimeouts {
  std::int32_t resolve_ms;
  std::int32_t connect_ms;
  std::int32_t send_ms;
  std::int32_t receive_ms;
};

// The longest a whole Send may last, every redirect hop included: the sum of the four time-outs. None when any of
// them is 0 or less: a phase without a limit of its own may take any time, so the whole may too.
std::optional<std::chrono::milliseconds> send_time_limit(const PhaseTimeouts& timeouts);

// The clock of one Send: its deadline, and when a byte last went out or came in.
class TransferClock {
 public:
  using Clock = std::chrono::steady_clock;

  // Starts a Send at `now` under `timeouts`.
  void start(Clock::time_point now, const PhaseTimeouts& timeouts);
  // Milliseconds the next hop may take, for CURLOPT_TIMEOUT_MS: none without a deadline, 0 when none are left.
  std::optional<long> time_left_ms(Clock::time_point now) const;
  // A byte went out or came in, or the connection is still being made (the connect time-out rules that phase).
  void mark_activity(Clock::time_point now) { last_activity_ = now; }
  // True when nothing has moved for longer than the send time-out (while the request body goes out) or the receive
  // time-out (while waiting for and reading the response); a phase without a limit never is.
  bool idle_too_long(Clock::time_point now, bool sending) const;

 private:
  PhaseTimeouts timeouts_{};
  std::optional<Clock::time_point> deadline_;
  Clock::time_point last_activity_;
};
