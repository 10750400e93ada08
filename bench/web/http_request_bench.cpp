// http_request to the loopback fixture beside a bare libcurl transfer of the same request (fresh handle, POST,
// the same headers, body into memory).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <memory>

#include "platform/curl_global.h"
#include "platform/curl_handles.h"
#include "tests/support/fixture_server.h"
#include "web/http_request.h"

// Answers every request with the same small page and a cookie.
static std::vector<FixtureReply> page_script() {
  // The one reply has status 200, a cookie line, a content type and a 2048-byte body; both benches
  // check that size to see that a transfer was whole.
  return {http_reply(200, {"Set-Cookie: sid=abc; path=/", "Content-Type: text/html"}, std::string(2048, 'p'))};
}

static void BM_HttpRequest(benchmark::State& state) {
  // The server is started once, outside the timed loop, so only the requests are measured.
  FixtureServer server(page_script());
  const Text url = server.url("/list.php?s=%D6%D0");
  for (auto _ : state) {
    // The jar is reset each pass, so every request sends the same Cookie header whatever the
    // previous reply merged into it.
    Text jar = "sid=old; lang=cn";
    ByteSet body = http_request({.url = url, .method = 1, .cookies = &jar});
    // A body of any other size marks the run as failed instead of timing a broken transfer.
    if (body.size() != 2048) state.SkipWithError("short body");
    benchmark::DoNotOptimize(body);
  }
}
// Most of the time goes on the loopback transfer rather than this thread's CPU, so wall time is
// measured.
BENCHMARK(BM_HttpRequest)->UseRealTime();

// The libcurl write callback appends size * count bytes to the string; returning that same count
// tells libcurl that every byte was taken.
static size_t collect(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

static void BM_BareCurl(benchmark::State& state) {
  curl_global_once();
  FixtureServer server(page_script());
  const std::string url = server.url("/list.php?s=%D6%D0");
  for (auto _ : state) {
    // A fresh handle each pass, so no connection from an earlier pass is reused.
    CurlEasy easy(curl_easy_init());
    CurlSlist headers;
    // The empty "Expect:" line stops libcurl from adding its own Expect header to the POST.
    for (const std::string& line : std::initializer_list<std::string>{"Cookie: sid=old; lang=cn", "Accept: */*", "Referer: " + url, "Accept-Language: zh-cn",
          "User-Agent: Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1)",
          "Content-Type: application/x-www-form-urlencoded", "Connection: Keep-Alive", "Expect:"})
      slist_append(headers, line.c_str());
    std::string body;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_POST, 1L);
    // An empty body with an explicit size of zero.
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE, 0L);
    curl_easy_setopt(easy.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &body);
    if (curl_easy_perform(easy.get()) != CURLE_OK || body.size() != 2048) state.SkipWithError("transfer failed");
    benchmark::DoNotOptimize(body);
  }
}
BENCHMARK(BM_BareCurl)->UseRealTime();
