// How the view comes back after the memory watch has ended its page process, on a page of the test's own with a
// small bound, so that a report can pass it within a second: the program's page comes back once without anything
// that can grow, then as a notice; an end never counts against a newer page; the next page always loads whole.
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/browser_view_guard.h"
#include "platform/process_memory.h"
#include "tests/platform/browser_box_fixture.h"
#include "tests/support/fixture_server.h"

namespace {

// Some four times what a page process holds for a short page with a picture.
constexpr PageMemoryBound kSmallBound{std::int64_t{320} << 20, std::chrono::milliseconds(20)};
// 该曝光内容过大，无法显示！ as the view shows it.
const QString kNotice = QString::fromUtf8("\xE8\xAF\xA5\xE6\x9B\x9D\xE5\x85\x89\xE5\x86\x85\xE5\xAE\xB9\xE8\xBF\x87"
                                          "\xE5\xA4\xA7\xEF\xBC\x8C\xE6\x97\xA0\xE6\xB3\x95\xE6\x98\xBE\xE7\xA4\xBA"
                                          "\xEF\xBC\x81");
constexpr int kRecoverMs = 60000;

// Elements enough to grow a page process by several hundred MiB with no resource at all.
std::string text_bomb() {
  std::string text = "<p>REPORT</p>";
  for (int i = 0; i < (1 << 19); ++i) text += "<p>x</p>";
  return text;
}

// A grey picture of 10000 x 10000 pixels: some tens of KiB inline, 381 MiB decoded.
std::string inline_picture_bomb() {
  static const std::string png = [] {
    QImage grey(10000, 10000, QImage::Format_Grayscale8);
    grey.fill(128);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    grey.save(&buffer, "PNG");
    return bytes.toBase64().toStdString();
  }();
  return "<p>REPORT</p><img src='data:image/png;base64," + png + "'>";
}

class PageRecovery : public BrowserBoxTest {
 protected:
  PageRecovery()
      : site_([](const ReceivedRequest&) { return http_reply(200, {"Content-Type: image/png"}, "x"); }),
        // Characters that a file address writes escaped: the reduced page must still find its file.
        result_(dir_.filePath("a b%20#c?d/1.htm")),
        page_(new GuardedPage(&view_, kSmallBound)),
        ends_(page_, &QWebEnginePage::renderProcessTerminated),
        starts_(page_, &QWebEnginePage::loadStarted) {
    QDir(dir_.path()).mkdir("a b%20#c?d");
    view_.setPage(page_);
    view_.resize(800, 600);
    view_.show();
  }

  // Writes the result page and loads it as the program does, without waiting.
  void show(const std::string& body) {
    write_file(result_, body);
    page_->load_for_program(QUrl::fromLocalFile(result_));
  }
  std::string picture(const std::string& path) const { return "<img src=\"" + site_.url(path) + "\">"; }

  int asked(const std::string& path) const {
    int count = 0;
    for (const ReceivedRequest& r : site_.requests()) count += r.request_line.rfind("GET " + path + " ", 0) == 0;
    return count;
  }

  // Nothing more ends and nothing more loads for a while, and the page process stays under the bound.
  void expect_settled() {
    const int ends = ends_.count();
    const int starts = starts_.count();
    wait_until([] { return false; }, 3000);
    EXPECT_EQ(ends_.count(), ends) << "ended again";
    EXPECT_EQ(starts_.count(), starts) << "loaded again";
    EXPECT_LE(resident_bytes(page_->renderProcessPid()), kSmallBound.max_bytes);
  }

  // The next page of the program loads whole, its picture included.
  void expect_next_page_whole() {
    QSignalSpy finished(page_, &QWebEnginePage::loadFinished);
    show("<p>NEXT</p>" + picture("/next.png"));
    ASSERT_TRUE(wait_until([&] { return !finished.isEmpty() && finished.last().at(0).toBool(); }, kRecoverMs));
    EXPECT_TRUE(shown_text(page_).contains("NEXT"));
    EXPECT_EQ(asked("/next.png"), 1);
  }

  FixtureServer site_;
  const QString result_;
  QWebEngineView view_;
  GuardedPage* page_;  // the view's
  QSignalSpy ends_;
  QSignalSpy starts_;
};

struct Bomb {
  const char* name;
  std::string (*body)();
  // What the view settles on: the notice, or the report's text.
  GuardedPage::Form form;
};

void PrintTo(const Bomb& bomb, std::ostream* out) { *out << bomb.name; }

class PageRecoveryFrom : public PageRecovery, public ::testing::WithParamInterface<Bomb> {};

}  // namespace

// The page comes back once in its reduced form, which asks the web for nothing and decodes no inline picture; a
// page whose text alone passes the bound ends with the notice.
TEST_P(PageRecoveryFrom, SettlesAfterAtMostTwoEnds) {
  const Bomb& bomb = GetParam();
  show(picture("/report.png") + bomb.body());
  const QString expected = bomb.form == GuardedPage::Form::kNotice ? kNotice : QStringLiteral("REPORT");
  // The page's text is asked for only once the page is back: a busy page process keeps it for seconds.
  ASSERT_TRUE(wait_until([&] { return page_->form() == bomb.form; }, kRecoverMs)) << "ends: " << ends_.count();
  ASSERT_TRUE(wait_until([&] { return shown_text(page_).startsWith(expected); }, kRecoverMs));
  expect_settled();
  EXPECT_EQ(page_->form(), bomb.form) << "moved on while settling";
  EXPECT_LE(ends_.count(), 2);
  EXPECT_EQ(asked("/report.png"), 1) << "asked again after an end";
  expect_next_page_whole();
}

INSTANTIATE_TEST_SUITE_P(Bombs, PageRecoveryFrom,
                         ::testing::Values(Bomb{"TextAlone", text_bomb, GuardedPage::Form::kNotice},
                                           Bomb{"InlinePicture", inline_picture_bomb, GuardedPage::Form::kReduced}),
                         [](const auto& info) { return std::string(info.param.name); });

// A query asks for its page while the last report still grows, then holds the window's thread in its requests; the
// report's process passes the bound meanwhile. That end is the old page's: the query's page loads whole.
TEST_F(PageRecovery, EndOfAnOlderPageNeverCountsAgainstTheNewerOne) {
  show(text_bomb());
  ASSERT_TRUE(wait_until([&] { return resident_bytes(page_->renderProcessPid()) > kSmallBound.max_bytes / 2; },
                         kRecoverMs));
  const qint64 old_process = page_->renderProcessPid();
  QSignalSpy finished(page_, &QWebEnginePage::loadFinished);
  show("<p>NEXT</p>" + picture("/next.png"));
  const auto held_until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (resident_bytes(old_process) > 0 && std::chrono::steady_clock::now() < held_until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_EQ(resident_bytes(old_process), 0) << "the old page's process lived through the hold";
  ASSERT_TRUE(wait_until([&] { return !finished.isEmpty() && finished.last().at(0).toBool(); }, kRecoverMs));
  EXPECT_TRUE(shown_text(page_).contains("NEXT"));
  EXPECT_EQ(asked("/next.png"), 1);
  EXPECT_EQ(page_->form(), GuardedPage::Form::kWhole);
}
