// merge_cookies on cookie texts of 10, 100 and 1,000 cookies, half of the new names overriding old ones.
#include <benchmark/benchmark.h>

#include "web/cookie_text.h"

static Text cookie_text(int count, int first, const char* value) {
  Text text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += "; ";
    text += "name" + std::to_string(first + i) + "=" + value;
  }
  return text;
}

static void BM_MergeCookies(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const Text old_text = cookie_text(count, 0, "old value");
  const Text new_text = cookie_text(count, count / 2, "new");
  for (auto _ : state) {
    Text cookies = old_text;
    Text new_cookies = new_text;
    benchmark::DoNotOptimize(merge_cookies(cookies, new_cookies));
  }
}
BENCHMARK(BM_MergeCookies)->Arg(10)->Arg(100)->Arg(1000);
