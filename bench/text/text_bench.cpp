// text_between and replace_all_nocase on large pages, each beside a plain find pass over the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

#include "text/text_between.h"

namespace {

constexpr std::string_view kBodyStart = "<div style=\"min-height:300px;\">\r";
constexpr std::string_view kBodyEnd = "</div>\r\n\r";
constexpr std::string_view kPicture = "<img src=\"";
constexpr std::string_view kSitePicture = "<img src=\"http://www.exposure-site.example/";

// Mixed ASCII markup and GBK text ("中文测试" and full-width spaces), with divs that are not the body's.
constexpr std::string_view kFiller =
    "<div class=\"row\"><span>\xD6\xD0\xCE\xC4\xB2\xE2\xCA\xD4\xA1\xA1</span> buyer <b>\xC6\xC0\xBC\xDB</b></div>\r\n";

std::string filler_of(std::size_t bytes) {
  std::string out;
  out.reserve(bytes + kFiller.size());
  while (out.size() < bytes) out += kFiller;
  out.resize(bytes);
  return out;
}

// A page of `megabytes` MB whose report body stands in its last kilobytes.
std::string report_page(std::size_t megabytes) {
  std::string page = filler_of(megabytes * 1000000 - 4000);
  page += kBodyStart;
  page += "<p>\xB1\xA8\xB8\xE6</p><img src=\"a.jpg\">";
  page += kBodyEnd;
  page += filler_of(3000);
  return page;
}

// A text of `megabytes` MB holding `count` picture tags, evenly spread.
std::string picture_text(std::size_t megabytes, std::size_t count) {
  const std::size_t block = megabytes * 1000000 / count;
  std::string block_text(kPicture);
  block_text += "p.jpg\">";
  block_text += filler_of(block - block_text.size());
  std::string text;
  text.reserve(block * count);
  for (std::size_t i = 0; i < count; ++i) text += block_text;
  return text;
}

void BM_TextBetween(benchmark::State& state) {
  const std::string page = report_page(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(text_between(page, kBodyStart, kBodyEnd));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

// The first occurrence of needle at or after from with memmem, or npos.
std::size_t plain_find(std::string_view text, std::string_view needle, std::size_t from) {
  const void* hit = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
  return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : std::string_view::npos;
}

// Both markers found with memmem, and the text between them copied.
void BM_TextBetweenPlainFind(benchmark::State& state) {
  const std::string page = report_page(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const std::size_t start = plain_find(page, kBodyStart, 0) + kBodyStart.size();
    const std::size_t end = plain_find(page, kBodyEnd, start);
    benchmark::DoNotOptimize(page.substr(start, end - start));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void BM_ReplaceAllNocase(benchmark::State& state) {
  const std::string text = picture_text(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(replace_all_nocase(text, kPicture, kSitePicture));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Every occurrence found with a plain case-sensitive memmem.
void BM_ReplaceAllPlainFind(benchmark::State& state) {
  const std::string text = picture_text(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
  for (auto _ : state) {
    std::size_t found = 0;
    for (std::size_t at = plain_find(text, kPicture, 0); at != std::string_view::npos;
         at = plain_find(text, kPicture, at + kPicture.size()))
      ++found;
    benchmark::DoNotOptimize(found);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

BENCHMARK(BM_TextBetween)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextBetweenPlainFind)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllNocase)->Args({10, 100000})->Args({20, 200000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllPlainFind)->Args({10, 100000})->Args({20, 200000})->Unit(benchmark::kMillisecond);

}  // namespace
