#include <QDir>
#include <QWebEnginePage>

#include "platform/browser_box_address.h"
#include "tests/platform/browser_box_fixture.h"
#include "tests/support/fixture_server.h"

static ::testing::Environment* const kRuntimeEnd = ::testing::AddGlobalTestEnvironment(new BrowserRuntimeEnd);

// The program writes paths; only a text with a scheme is a web address, so a missing "1.htm" stays a file.
TEST(BrowserBoxAddress, PathsAreLocalFilesWhetherOrNotTheyExistOnlySchemesAreAddresses) {
  QTemporaryDir dir;
  const QString existing = dir.filePath("1.htm");
  write_file(existing, "x");
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir.path());
  const QString cwd = QDir::currentPath();
  struct Case {
    QString address;
    QUrl url;
  } cases[] = {
      {existing, QUrl::fromLocalFile(existing)},
      {QStringLiteral("1.htm"), QUrl::fromLocalFile(existing)},
      {dir.filePath("missing.htm"), QUrl::fromLocalFile(dir.filePath("missing.htm"))},
      {QStringLiteral("2.htm"), QUrl::fromLocalFile(cwd + "/2.htm")},
      {QStringLiteral("www.site.example"), QUrl::fromLocalFile(cwd + "/www.site.example")},
      {QStringLiteral("sub/1.htm"), QUrl::fromLocalFile(cwd + "/sub/1.htm")},
      {QStringLiteral("http://www.site.example/a?b=1"), QUrl(QStringLiteral("http://www.site.example/a?b=1"))},
      {QStringLiteral("https://www.site.example/"), QUrl(QStringLiteral("https://www.site.example/"))},
      {QString(), QUrl()},
  };
  for (const Case& c : cases) EXPECT_EQ(browser_box_url(c.address), c.url) << c.address.toStdString();
  QDir::setCurrent(old);
}

TEST_F(BrowserBoxTest, LocalFileLoadsAgainOnEveryWriteWithoutRunningItsScripts) {
  ASSERT_NE(view(), nullptr);
  // Characters that a file address writes escaped must not keep the page from being the program's own.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("a b%20#c"));
  const QString file = dir_.filePath("a b%20#c/1.htm");
  write_file(file, "<title>first</title><script>document.title = 'script ran';</script>");
  ASSERT_TRUE(load(file.toStdString()));
  EXPECT_EQ(view()->title(), "first");
  EXPECT_EQ(shown_file(), QUrl::fromLocalFile(file));
  EXPECT_EQ(read_text_property(kWin, kBox, kPropText), file.toStdString());

  // The same path written again shows the file's new content.
  write_file(file, "<title>second</title>");
  ASSERT_TRUE(load(file.toStdString()));
  EXPECT_EQ(view()->title(), "second");
}

// Without a temporary folder the program writes the bare file name; when even that file is missing, the view must
// look for it in the current folder and never ask the network for a host named "1.htm".
TEST_F(BrowserBoxTest, MissingResultFileByBareNameStaysALocalFile) {
  const QString old = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  load("1.htm");
  EXPECT_EQ(shown_file(), QUrl::fromLocalFile(QDir::current().absoluteFilePath("1.htm")));
  QDir::setCurrent(old);
}

TEST_F(BrowserBoxTest, GbkPageWithoutACharsetShowsItsText) {
  const QString file = dir_.filePath("gbk.htm");
  // 正在查询中，请耐心等待查询结果...
  write_file(file, "\xD5\xFD\xD4\xDA\xB2\xE9\xD1\xAF\xD6\xD0\xA3\xAC\xC7\xEB\xC4\xCD\xD0\xC4\xB5\xC8"
                   "\xB4\xFD\xB2\xE9\xD1\xAF\xBD\xE1\xB9\xFB...");
  ASSERT_TRUE(load(file.toStdString()));
  EXPECT_EQ(shown_text().toStdString(), "\xE6\xAD\xA3\xE5\x9C\xA8\xE6\x9F\xA5\xE8\xAF\xA2\xE4\xB8\xAD\xEF\xBC\x8C"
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
