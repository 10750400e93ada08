// One query, with the query's own time-outs, against a loopback exposure site whose report page is hostile: the
// time from the click to the page shown and the process's peak resident memory. One case per process, since the
// peak (VmHWM) is the process's own.
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu hostile_query_figures MODE
//
// MODE is trickle, endless, slow_headers or slow_lookup. The program carries the test getaddrinfo of
// tests/support/slow_lookup.h, set to hang for 120 s: slow_lookup's report page redirects to that name.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/main_window_ids.h"
#include "app/query_site.h"
#include "app/run_query.h"
#include "bench/app/query_window_support.h"
#include "platform/window_kit.h"
#include "tests/support/slow_lookup.h"

// The process's peak resident memory in KiB, from /proc/self/status.
static long peak_resident_kib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s trickle|endless|slow_headers|slow_lookup\n", argv[0]);
    return 2;
  }
  set_slow_lookup_delay(std::chrono::seconds(120));
  const QueryWindow window;

  const SiteProcess site(QUERY_SOURCE_DIR "/bench/app/hostile_site.py", {argv[1]});
  if (!site.running()) return 1;
  write_text_property(kMainWindowId, kEditboxEx1, kPropText, "buyer");
  // Once before timing, against a port where nothing listens: the engine's first page.
  run_query_on(exposure_site("localhost:1"));
  wait_for_load(window_web_view());
  const long peak_before = peak_resident_kib();

  const auto start = std::chrono::steady_clock::now();
  run_query_on(exposure_site(site.host()));  // timeout_s 0: the query's own 15 s for each time-out
  const bool loaded = wait_for_load(window_web_view());
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);

  std::ifstream page(std::string(result_path()), std::ios::binary);
  const std::string shown((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  std::printf("%s: click to page shown %lld ms, VmHWM %ld KiB (%ld KiB before the query), page %s, %zu bytes%s\n",
              argv[1], static_cast<long long>(took.count()), peak_resident_kib(), peak_before,
              shown.find("report of a buyer") != std::string::npos ? "report" : "fallback", shown.size(),
              loaded ? "" : ", NOT LOADED");
  return loaded ? 0 : 1;
}
