/*
 * Interposes getaddrinfo for the whole process. Look-ups of kSlowLookupHost sleep for the
 * configured delay and then resolve 127.0.0.1. Every other name goes straight to the next
 * getaddrinfo, which dlsym finds. Tests set the delay and can wait until a given number of slow
 * look-ups have returned.
 */
#include "tests/support/slow_lookup.h"

#include <dlfcn.h>
#include <netdb.h>
#include <strings.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace {

// The interposed call has no way in but the process's own state. Both are trivially destructible, so a look-up
// still sleeping when the process exits finds them intact.
constinit std::atomic<std::int64_t> delay_ms{4000};
constinit std::atomic<std::size_t> returned{0};

using GetaddrinfoCall = int (*)(const char*, const char*, const addrinfo*, addrinfo**);

GetaddrinfoCall next_getaddrinfo() {
  // Resolved once, since a function-local static is initialized once even across threads;
  // RTLD_NEXT finds the definition that follows this one.
  static const auto next = reinterpret_cast<GetaddrinfoCall>(dlsym(RTLD_NEXT, "getaddrinfo"));
  return next;
}

}  // namespace

void set_slow_lookup_delay(std::chrono::milliseconds delay) { delay_ms.store(delay.count()); }

std::chrono::milliseconds slow_lookup_delay() { return std::chrono::milliseconds(delay_ms.load()); }

std::size_t slow_lookups_returned() { return returned.load(); }

bool wait_for_slow_lookups_returned(std::size_t count, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Polls every 10 ms until enough slow look-ups have returned or the limit passes.
  while (returned.load() < count) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints, addrinfo** result) {
  const GetaddrinfoCall next = next_getaddrinfo();
  if (next == nullptr) return EAI_SYSTEM;
  if (node == nullptr || strcasecmp(node, kSlowLookupHost) != 0) return next(node, service, hints, result);
  // The delay is read when the look-up starts, so a later change affects only later look-ups.
  std::this_thread::sleep_for(slow_lookup_delay());
  const int answer = next("127.0.0.1", service, hints, result);
  // Counted after the real call returns, whether it succeeded or failed.
  returned.fetch_add(1);
  return answer;
}
