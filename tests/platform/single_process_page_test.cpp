// An engine started with its pages in the program's own process (the engine reads --single-process from the
// environment): the memory watch must never end the program. It stops the page's loads instead, and the program
// goes on to its next page.
#include <QApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/browser_view_guard.h"
#include "platform/process_memory.h"
#include "platform/reduced_page_scheme.h"
#include "tests/platform/endless_picture.h"
#include "tests/support/fixture_server.h"

namespace {

// What the picture may add past the bound between a look and the stop, on a busy machine.
constexpr std::int64_t kSlack = std::int64_t{512} << 20;

bool wait_until(const std::function<bool()>& done, int timeout_ms) {
  QDeadlineTimer deadline(timeout_ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(20);
  }
  return true;
}

std::int64_t own_peak_bytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtoll(line.c_str() + 6, nullptr, 10) << 10;
  }
  return 0;
}

FixtureReply answer(const ReceivedRequest& request) {
  if (request.request_line.rfind("GET /endless", 0) == 0) return endless_picture(48);
  return http_reply(200, {"Content-Type: image/png"}, "x");
}

}  // namespace

TEST(SingleProcessPage, PictureThatNeverEndsIsStoppedAndTheProgramGoesOn) {
  FixtureServer site(answer);
  QTemporaryDir dir;
  const QString result = dir.filePath("1.htm");
  QWebEngineView view;
  view.resize(800, 600);
  view.show();
  // The engine's own share of the program first, so that the bound leaves room for it.
  QSignalSpy warmed(view.page(), &QWebEnginePage::loadFinished);
  view.setHtml("<p>start</p>");
  ASSERT_TRUE(warmed.wait(20000));
  ASSERT_EQ(view.page()->renderProcessPid(), getpid()) << "the engine did not run its page in the program";
  const PageMemoryBound bound{resident_bytes(getpid()) + (std::int64_t{256} << 20), std::chrono::milliseconds(20)};
  auto* page = new GuardedPage(&view, bound);
  view.setPage(page);

  QSignalSpy finished(page, &QWebEnginePage::loadFinished);
  std::ofstream(result.toStdString()) << "<p>REPORT</p><img src=\"" << site.url("/endless.png") << "\">";
  page->load_for_program(QUrl::fromLocalFile(result));
  // Stopped long before the picture's 3 GiB have arrived.
  ASSERT_TRUE(wait_until([&] { return !finished.isEmpty(); }, 60000));
  EXPECT_LT(own_peak_bytes(), bound.max_bytes + kSlack);

  finished.clear();
  std::ofstream(result.toStdString(), std::ios::trunc) << "<p>NEXT</p><img src=\"" << site.url("/next.png") << "\">";
  page->load_for_program(QUrl::fromLocalFile(result));
  ASSERT_TRUE(wait_until([&] { return !finished.isEmpty() && finished.last().at(0).toBool(); }, 60000));
  int next_asked = 0;
  for (const ReceivedRequest& r : site.requests()) next_asked += r.request_line.rfind("GET /next.png ", 0) == 0;
  EXPECT_EQ(next_asked, 1);
}

// As for every test of the web engine: its prebuilt code frees some objects with a sized delete that
// AddressSanitizer misreads.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --single-process", 1);
  // The engine's sandbox cannot run as root.
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  ReducedPageScheme::register_scheme();
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
