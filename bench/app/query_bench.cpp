// The query from the click to the result page loaded in the web view, against the sample site, beside its floor:
// the same three POSTs through bare libcurl plus a bare web view loading the same result file.
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu query_bench
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_ids.h"
#include "app/run_query.h"
#include "bench/app/query_window_support.h"
#include "platform/window_kit.h"

static constexpr std::string_view kAccount = "\xD5\xC5\xC8\xFD";  // 张三, a sample account with a report

struct CurlEasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

static std::size_t keep_body(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// One POST with an empty body on a handle of its own, as each request of the query makes one.
static std::string bare_post(const std::string& url, const std::string& cookie = {}) {
  std::unique_ptr<CURL, CurlEasyDeleter> curl(curl_easy_init());
  std::string body;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, "");
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, 0L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, keep_body);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &body);
  if (!cookie.empty()) curl_easy_setopt(curl.get(), CURLOPT_COOKIE, cookie.c_str());
  curl_easy_perform(curl.get());
  return body;
}

static std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What both benchmarks share: the sample site's addresses.
struct QueryBenchSetup {
  ExposureSite exposure;
};

static void BM_QueryClickToPageShown(benchmark::State& state, QueryBenchSetup setup) {
  QWebEngineView* view = window_web_view();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run_query_on(setup.exposure);
    const bool loaded = wait_for_load(view);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!loaded) state.SkipWithError("the result page did not load");
  }
}

static void BM_FloorCurlPostsAndBareView(benchmark::State& state, QueryBenchSetup setup) {
  // The same page that the query shows, in a file of its own, shown by a bare view with the box's settings.
  const std::string page_path = std::string(result_path()) + ".floor.htm";
  {
    std::ofstream(page_path, std::ios::binary) << read_file(std::string(result_path()));
  }
  QWebEngineView view;
  view.settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  view.settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  view.settings()->setDefaultTextEncoding("GBK");
  view.resize(381, 289);
  view.show();
  const QUrl page_url = QUrl::fromLocalFile(QString::fromStdString(page_path));
  view.load(page_url);  // once before timing, as the window's view has loaded pages before
  wait_for_load(&view);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bare_post(setup.exposure.exposure_home_url);
    bare_post(setup.exposure.exposure_list_url + "%D5%C5%C8%FD", "PHPSESSID=7f3a9c2e51d04b68;lastvisit=1765688400");
    bare_post(setup.exposure.exposure_site_url + "thread-1001-1-1.html");
    view.load(page_url);
    const bool loaded = wait_for_load(&view);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!loaded) state.SkipWithError("the page did not load");
  }
  unlink(page_path.c_str());
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const QueryWindow window;

  const SiteProcess site(QUERY_SOURCE_DIR "/demo/sample_site.py", {"--log", "/dev/null", "0"});
  if (!site.running()) return 1;
  const QueryBenchSetup setup{exposure_site(site.host())};
  write_text_property(kMainWindowId, kEditboxEx1, kPropText, kAccount);
  // Once before timing: the engine's first page and the first connections.
  run_query_on(setup.exposure);
  wait_for_load(window_web_view());

  benchmark::RegisterBenchmark("QueryClickToPageShown", BM_QueryClickToPageShown, setup)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(30)
      ->Repetitions(3);
  benchmark::RegisterBenchmark("FloorCurlPostsAndBareView", BM_FloorCurlPostsAndBareView, setup)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(30)
      ->Repetitions(3);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
