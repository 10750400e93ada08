// Report pages whose pictures never end, start late, or arrive while the window's thread is busy: the engine's page
// process stays near its bound whatever the page does, the report's text stays, and the next page loads whole. A page
// under the bound is never touched. Each endless picture stops after 2 GiB, so that a view without the bound fails
// here instead of filling the machine.
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdint>
#include <iostream>
#include <string>
#include <thread>

#include "tests/platform/browser_box_fixture.h"
#include "tests/platform/endless_picture.h"
#include "platform/process_memory.h"
#include "tests/platform/page_process_peak.h"
#include "tests/support/fixture_server.h"

namespace {

// The bound, and what a page process may reach past it between two looks of the watch on a busy machine.
constexpr std::int64_t kBoundWithSlack = std::int64_t{3} << 29;
constexpr int kEndlessWaitMs = 90000;

FixtureReply answer(const ReceivedRequest& request) {
  const std::string& line = request.request_line;
  if (line.rfind("GET /endless", 0) == 0) return endless_picture(32);
  if (line.rfind("GET /big.png ", 0) == 0)
    return http_reply(200, {"Content-Type: image/png"}, "\x89PNG\r\n\x1A\n", 200'000'000);
  return http_reply(200, {"Content-Type: image/png"}, "x");
}

class PageMemoryBound : public BrowserBoxTest {
 protected:
  PageMemoryBound() : site_(answer), result_(dir_.filePath("1.htm")) {}

  // Writes the result page and has the box load it, as the program does, without waiting.
  void show(const std::string& body) {
    write_file(result_, body);
    write_text_property(kWin, kBox, kPropText, result_.toStdString());
  }
  std::string picture(const std::string& path) const { return "<img src=\"" + site_.url(path) + "\">"; }

  int asked(const std::string& path) const {
    int count = 0;
    for (const ReceivedRequest& r : site_.requests()) count += r.request_line.rfind("GET " + path + " ", 0) == 0;
    return count;
  }

  // Waits for a load of the result page, whole or reduced, that ends well, as the spy on loadFinished saw it.
  bool result_loaded(QSignalSpy& finished, int timeout_ms) {
    return wait_until(
        [&] {
          for (const QList<QVariant>& load : finished) {
            if (load.at(0).toBool() && view()->url().path() == QUrl::fromLocalFile(result_).path()) return true;
          }
          return false;
        },
        timeout_ms);
  }

  // After the bound has acted: the next result page loads whole, pictures included.
  void expect_next_page_whole() {
    QSignalSpy finished(view(), &QWebEngineView::loadFinished);
    show("<p>NEXT</p>" + picture("/next.png"));
    ASSERT_TRUE(result_loaded(finished, 60000));
    EXPECT_TRUE(shown_text().contains("NEXT"));
    EXPECT_GE(asked("/next.png"), 1);
  }

  static void report(const char* label, const PageProcessPeak& peak) {
    std::cout << "[ figure   ] " << label << ": page process peak " << peak.mib() << " MiB\n";
  }
  static void expect_bounded(const char* label, const PageProcessPeak& peak) {
    EXPECT_LT(peak.bytes(), kBoundWithSlack);
    report(label, peak);
  }

  FixtureServer site_;
  const QString result_;
};

}  // namespace

TEST_F(PageMemoryBound, PictureThatNeverEndsIsStoppedBeforeItFillsTheMemory) {
  const PageProcessPeak peak;
  QSignalSpy finished(view(), &QWebEngineView::loadFinished);
  show("<p>REPORT</p>" + picture("/endless.png"));
  // The page never loads whole with its picture; it comes back with its text alone once the bound has acted, and
  // does not ask for the picture again.
  ASSERT_TRUE(result_loaded(finished, kEndlessWaitMs));
  EXPECT_TRUE(shown_text().contains("REPORT"));
  EXPECT_EQ(asked("/endless.png"), 1);
  expect_bounded("one endless picture", peak);
  expect_next_page_whole();
}

// A style's animation starts the page's only endless picture once the page has loaded whole, with no script and
// no user: the watch still looks.
TEST_F(PageMemoryBound, PictureThatAStyleStartsAfterTheLoadIsBoundToo) {
  const PageProcessPeak peak;
  QSignalSpy finished(view(), &QWebEngineView::loadFinished);
  show("<style>@keyframes late{to{background-image:url(" + site_.url("/endless-late.png") +
       ")}} .late{height:50px;animation:late 1ms linear 10s forwards}</style><p>REPORT</p><div class=\"late\"></div>");
  ASSERT_TRUE(result_loaded(finished, kEndlessWaitMs));
  EXPECT_EQ(asked("/endless-late.png"), 0) << "asked for before the page had loaded";
  ASSERT_TRUE(wait_until([&] { return asked("/endless-late.png") == 1; }, kEndlessWaitMs));
  // Back reduced once the bound has acted, without asking for the picture again.
  finished.clear();
  ASSERT_TRUE(result_loaded(finished, kEndlessWaitMs));
  EXPECT_NE(view()->url().scheme(), "file") << "the whole page came back";
  EXPECT_TRUE(shown_text().contains("REPORT"));
  EXPECT_EQ(asked("/endless-late.png"), 1);
  expect_bounded("an endless picture a style starts after the load", peak);
  expect_next_page_whole();
}

// A query holds the window's thread while the last report's picture is still arriving; then it shows its page.
TEST_F(PageMemoryBound, PictureArrivingWhileTheWindowsThreadIsHeldIsBound) {
  const PageProcessPeak peak;
  show("<p>REPORT</p>" + picture("/endless.png"));
  // The picture is flowing into the page process.
  ASSERT_TRUE(wait_until([&] { return resident_bytes(view()->page()->renderProcessPid()) > (256 << 20); }, 60000));
  // Held as a request against a slow site holds it, without a turn of the event loop, until the page process has
  // gone or the endless picture has had time to send all it has.
  const qint64 page_process = view()->page()->renderProcessPid();
  const auto held_until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (resident_bytes(page_process) > 0 && std::chrono::steady_clock::now() < held_until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(resident_bytes(page_process), 0) << "the page process lived through the hold";
  expect_bounded("an endless picture while the window's thread is held", peak);
  // The query's own page, loaded before the window's thread is back.
  expect_next_page_whole();
}

TEST_F(PageMemoryBound, LargeFinitePictureUnderTheBoundShowsWhole) {
  const PageProcessPeak peak;
  QSignalSpy finished(view(), &QWebEngineView::loadFinished);
  show("<p>REPORT</p>" + picture("/big.png"));
  // The page's load ends whole only once its picture has arrived whole, in the process it started in.
  ASSERT_TRUE(finished.wait(120000));
  const qint64 page_process = view()->page()->renderProcessPid();
  EXPECT_TRUE(finished.front().at(0).toBool());
  EXPECT_EQ(asked("/big.png"), 1);
  QTest::qWait(1000);
  EXPECT_EQ(finished.count(), 1) << "loaded again";
  EXPECT_EQ(view()->page()->renderProcessPid(), page_process);
  EXPECT_TRUE(shown_text().contains("REPORT"));
  report("a 200 MB picture", peak);
}
