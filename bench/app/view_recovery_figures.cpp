// Figures of the result view against a report that grows the engine's page process past its bound, one mode of
// hostile_site.py per run: the query for "buyer" shows that report, the view is left alone for 90 s from the click,
// then a query for 张三 shows a plain report with two pictures.
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
//   view_recovery_figures text_bomb|inline_bomb|endless_picture
//
// First phase: page processes started in the 90 s, the most any one of them held, the program's own peak and what the
// view shows then. Second phase: whether 张三's text shows and when his pictures are asked for, within 30 s. With
// --single-process the page is the program itself: a watch that ends the page ends the run (signal 9).
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/main_window_ids.h"
#include "app/query_site.h"
#include "app/run_query.h"
#include "bench/app/query_window_support.h"
#include "platform/process_memory.h"
#include "platform/window_kit.h"
#include "tests/platform/page_process_peak.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFirstPhase = std::chrono::seconds(90);
constexpr auto kSecondPhase = std::chrono::seconds(30);
constexpr const char* kSecondAccount = "\xD5\xC5\xC8\xFD";  // 张三 in GBK

double seconds_since(Clock::time_point start, Clock::time_point at = Clock::now()) {
  return std::chrono::duration<double>(at - start).count();
}

long long own_peak_mib() {
  const std::string status = proc_file_text(getpid(), "status");
  const std::size_t at = status.find("VmHWM:");
  return at == std::string::npos ? -1 : std::stoll(status.substr(at + 6)) >> 10;
}

// The site's log of GETs ("MONOTONIC_NS PATH" a line, on the clock of steady_clock) read for one kind of address.
struct SiteRequests {
  int count = 0;
  std::optional<Clock::time_point> first;
};

SiteRequests requests_for(const QString& log, const std::string& part) {
  SiteRequests seen;
  std::ifstream in(log.toStdString());
  long long ns = 0;
  std::string path;
  while (in >> ns >> path) {
    if (path.find(part) == std::string::npos) continue;
    const Clock::time_point at{std::chrono::nanoseconds(ns)};
    if (seen.count++ == 0) seen.first = at;
  }
  return seen;
}

// The text the view shows, on one line, as much as `limit` characters of it; empty when the page gives none in 5 s.
QString shown_text(QWebEngineView* view, int limit) {
  // Shared: the answer may come after this function has given up on it.
  const auto answer = std::make_shared<std::optional<QString>>();
  view->page()->toPlainText([answer](const QString& text) { *answer = text; });
  for (int i = 0; i < 250 && !answer->has_value(); ++i) QTest::qWait(20);
  return answer->value_or(QString()).simplified().left(limit);
}

// Keeps the event loop turning until `deadline`; says once whether the page runs in the program itself.
void run_until(Clock::time_point deadline, QWebEngineView* view) {
  bool told = false;
  while (Clock::now() < deadline) {
    QTest::qWait(20);
    if (told || view->page()->renderProcessPid() <= 0) continue;
    told = true;
    if (view->page()->renderProcessPid() == getpid()) std::printf("  page process is the program itself\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s text_bomb|inline_bomb|endless_picture\n", argv[0]);
    return 2;
  }
  // Each line out at once: a watch may end this very process.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string mode = argv[1];
  const QueryWindow window;
  const QTemporaryDir log_dir;
  const QString log = log_dir.filePath("site.log");
  const SiteProcess site(QUERY_SOURCE_DIR "/bench/app/hostile_site.py", {QString::fromStdString(mode), log});
  if (!log_dir.isValid() || !site.running()) return 1;

  write_text_property(kMainWindowId, kEditboxEx1, kPropText, "buyer");
  const Clock::time_point click = Clock::now();
  {
    const PageProcessPeak census;
    run_query_on(exposure_site(site.host()));
    QWebEngineView* view = window_web_view();
    run_until(click + kFirstPhase, view);
    std::printf("%s, first 90 s from the click: %d page processes started, largest %lld MiB; program peak %lld MiB;"
                " %d site GETs; view shows \"%s\"\n",
                mode.c_str(), census.started(), static_cast<long long>(census.mib()), own_peak_mib(),
                requests_for(log, "/").count,
                qPrintable(shown_text(view, 80)));
  }

  write_text_property(kMainWindowId, kEditboxEx1, kPropText, kSecondAccount);
  const Clock::time_point second_click = Clock::now();
  const PageProcessPeak census;
  run_query_on(exposure_site(site.host()));
  QWebEngineView* view = window_web_view();
  run_until(second_click + kSecondPhase, view);
  const SiteRequests pictures = requests_for(log, "/pic-");
  const QString shown = shown_text(view, 80);
  std::printf("%s, then 30 s from the click on 张三: report text %s; %d picture requests, first %s; %d page processes"
              " started, largest %lld MiB; view shows \"%s\"\n",
              mode.c_str(), shown.contains(QStringLiteral("张三的报告")) ? "shown" : "NOT shown", pictures.count,
              pictures.first ? qPrintable(QString::asprintf("%.1f s after the click",
                                                            seconds_since(second_click, *pictures.first)))
                             : "never",
              census.started(), static_cast<long long>(census.mib()), qPrintable(shown));
  return 0;
}
