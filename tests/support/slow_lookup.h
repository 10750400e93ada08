// A host name whose look-up hangs, for tests and figures of what a program does while a name is being looked up.
// Linking slow_lookup.cpp into an executable puts its getaddrinfo in front of the C library's: a look-up of
// kSlowLookupHost sleeps for the delay and then answers 127.0.0.1 at the asked port (so an answer used too late
// would reach a loopback server); every other name goes on to the next getaddrinfo (the C library's, or a
// sanitizer's in front of it).
#pragma once

#include <chrono>
#include <cstddef>

// Reserved for names that can never exist, so no real look-up is taken over by mistake.
inline constexpr const char* kSlowLookupHost = "slow-lookup.invalid";

// How long each look-up of kSlowLookupHost sleeps; 4 s until changed. A look-up already sleeping keeps its delay.
void set_slow_lookup_delay(std::chrono::milliseconds delay);
std::chrono::milliseconds slow_lookup_delay();

// Look-ups of kSlowLookupHost that have returned since the process started.
std::size_t slow_lookups_returned();
// Waits until `count` of them have returned, for at most `limit`; false when they have not by then.
bool wait_for_slow_lookups_returned(std::size_t count, std::chrono::milliseconds limit);
