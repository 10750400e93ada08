#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/browser_box_address.h"
#include "platform/window_kit.h"
#include "platform/window_kit_window.h"
#include "tests/support/fixture_server.h"

namespace {

constexpr std::int32_t kWin = 9, kSelf = 90, kBox = 91;
constexpr std::array<ControlDef, 2> kControls{{
    {kSelf, ControlKind::kWindow, 0, 0, 400, 300, {}, {}, TextAlign::kLeft},
    {kBox, ControlKind::kBrowserbox, 0, 0, 400, 300, {}, {}, TextAlign::kLeft},
}};

void write_file(const QString& path, const std::string& bytes) {
  std::ofstream(path.toStdString(), std::ios::binary | std::ios::trunc) << bytes;
}

// One runtime and one window with a browser box for the whole suite: the web engine lives once per process.
class BrowserBoxTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WindowDef def;
    def.id = kWin;
    def.controls = kControls;
    std::vector<WindowDef> defs;
    defs.push_back(std::move(def));
    runtime_ = new KitRuntime(std::move(defs));
    load_start_window(kWin);
  }
  static void TearDownTestSuite() {
    delete runtime_;
    runtime_ = nullptr;
  }

  QWebEngineView* view() { return find_kit_window(kWin)->findChild<QWebEngineView*>(); }

  // Writes the address and waits for the page to finish loading.
  bool load(const std::string& address) {
    QSignalSpy finished(view(), &QWebEngineView::loadFinished);
    write_text_property(kWin, kBox, kPropText, address);
    return finished.wait(20000);
  }

  QTemporaryDir dir_;
  static KitRuntime* runtime_;
};

KitRuntime* BrowserBoxTest::runtime_ = nullptr;

}  // namespace

TEST(BrowserBoxAddress, ExistingLocalFileIsAFileAnyOtherTextAnAddress) {
  QTemporaryDir dir;
  const QString file = dir.filePath("1.htm");
  write_file(file, "x");
  EXPECT_EQ(browser_box_url(file), QUrl::fromLocalFile(file));
  EXPECT_EQ(browser_box_url(QStringLiteral("http://www.site.example/a?b=1")),
            QUrl(QStringLiteral("http://www.site.example/a?b=1")));
  EXPECT_EQ(browser_box_url(dir.filePath("missing.htm")).scheme(), "file");
  EXPECT_EQ(browser_box_url(QStringLiteral("www.site.example")).scheme(), "http");
  // A file named by a relative path is found from the working folder.
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir.path());
  EXPECT_EQ(browser_box_url(QStringLiteral("1.htm")), QUrl::fromLocalFile(file));
  QDir::setCurrent(old);
}

TEST_F(BrowserBoxTest, LocalFileLoadsAgainOnEveryWriteWithoutRunningItsScripts) {
  ASSERT_NE(view(), nullptr);
  const QString file = dir_.filePath("1.htm");
  write_file(file, "<title>first</title><script>document.title = 'script ran';</script>");
  ASSERT_TRUE(load(file.toStdString()));
  EXPECT_EQ(view()->title(), "first");
  EXPECT_EQ(view()->url(), QUrl::fromLocalFile(file));
  EXPECT_EQ(read_text_property(kWin, kBox, kPropText), file.toStdString());

  // The same path written again shows the file's new content.
  write_file(file, "<title>second</title>");
  ASSERT_TRUE(load(file.toStdString()));
  EXPECT_EQ(view()->title(), "second");
}

TEST_F(BrowserBoxTest, GbkPageWithoutACharsetShowsItsText) {
  const QString file = dir_.filePath("gbk.htm");
  // 正在查询中，请耐心等待查询结果...
  write_file(file, "\xD5\xFD\xD4\xDA\xB2\xE9\xD1\xAF\xD6\xD0\xA3\xAC\xC7\xEB\xC4\xCD\xD0\xC4\xB5\xC8"
                   "\xB4\xFD\xB2\xE9\xD1\xAF\xBD\xE1\xB9\xFB...");
  ASSERT_TRUE(load(file.toStdString()));
  QString shown;
  QSignalSpy done(view(), &QWebEngineView::titleChanged);
  bool got = false;
  view()->page()->toPlainText([&](const QString& text) {
    shown = text;
    got = true;
  });
  for (int i = 0; i < 200 && !got; ++i) done.wait(20);
  EXPECT_EQ(shown.toStdString(), "\xE6\xAD\xA3\xE5\x9C\xA8\xE6\x9F\xA5\xE8\xAF\xA2\xE4\xB8\xAD\xEF\xBC\x8C"
                                 "\xE8\xAF\xB7\xE8\x80\x90\xE5\xBF\x83\xE7\xAD\x89\xE5\xBE\x85\xE6\x9F\xA5"
                                 "\xE8\xAF\xA2\xE7\xBB\x93\xE6\x9E\x9C...");
}

TEST_F(BrowserBoxTest, OtherTextLoadsAsAnAddressAndLocalPagesFetchRemotePictures) {
  FixtureServer server([](const ReceivedRequest&) { return http_reply(200, {"Content-Type: text/html"}, "<p>x</p>"); });
  ASSERT_TRUE(load(server.url("/page?x=1")));
  ASSERT_GE(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].request_line.substr(0, 15), "GET /page?x=1 H");

  const QString file = dir_.filePath("pictures.htm");
  write_file(file, "<img src=\"" + server.url("/p.png") + "\">");
  ASSERT_TRUE(load(file.toStdString()));
  bool picture_asked = false;
  for (const ReceivedRequest& r : server.requests()) picture_asked |= r.request_line.rfind("GET /p.png ", 0) == 0;
  EXPECT_TRUE(picture_asked);
}
