/*
 * Derives a Send's overall deadline from its four phase time-outs and tracks when a byte last
 * moved. start must run before time_left_ms or idle_too_long, because it sets the time-outs, the
 * deadline and the first activity mark that they read.
 */
#include "platform/http_transfer_limits.h"

#include <algorithm>
#include <limits>

std::optional<std::chrono::milliseconds> send_time_limit(const PhaseTimeouts& t) {
  if (t.resolve_ms <= 0 || t.connect_ms <= 0 || t.send_ms <= 0 || t.receive_ms <= 0) return std::nullopt;
  // Four 32-bit values: the sum fits 64 bits.
  return std::chrono::milliseconds(std::int64_t{t.resolve_ms} + t.connect_ms + t.send_ms + t.receive_ms);
}

void TransferClock::start(Clock::time_point now, const PhaseTimeouts& timeouts) {
  timeouts_ = timeouts;
  const std::optional<std::chrono::milliseconds> limit = send_time_limit(timeouts);
  deadline_ = limit ? std::optional(now + *limit) : std::nullopt;
  last_activity_ = now;
}

std::optional<long> TransferClock::time_left_ms(Clock::time_point now) const {
  if (!deadline_) return std::nullopt;
  if (now >= *deadline_) return 0;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline_ - now).count();
  // Rounding up, with a floor of 1, keeps 0 only for a deadline already passed. For example, 0.4
  // ms left gives 1, not the 0 that CURLOPT_TIMEOUT_MS reads as no limit.
  return static_cast<long>(std::clamp<std::int64_t>(left, 1, std::numeric_limits<long>::max()));
}

bool TransferClock::idle_too_long(Clock::time_point now, bool sending) const {
  const std::int32_t limit = sending ? timeouts_.send_ms : timeouts_.receive_ms;
  return limit > 0 && now - last_activity_ > std::chrono::milliseconds(limit);
}
