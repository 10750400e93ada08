// Report pages that try, without scripts, to move the view, to frame or embed another document, or to reach a
// local file. Each is loaded through the box as the program loads its result page, then judged by what the
// loopback site was asked for, by which local files were opened and by what the view ends up showing.
#include <QDir>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <sys/inotify.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/platform/browser_box_fixture.h"
#include "tests/support/fixture_server.h"

namespace {

// Names of the files opened in one folder while it lives (inotify), by any process: the engine's too.
class OpenedFiles {
 public:
  explicit OpenedFiles(const QString& folder) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (fd_ >= 0) inotify_add_watch(fd_, folder.toLocal8Bit().constData(), IN_OPEN | IN_ACCESS);
  }
  ~OpenedFiles() {
    if (fd_ >= 0) close(fd_);
  }
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;
  bool watching() const { return fd_ >= 0; }

  std::vector<std::string> names() {
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->len > 0) names_.emplace_back(event->name);
        p += sizeof(inotify_event) + event->len;
      }
    }
    return names_;
  }

 private:
  int fd_;
  std::vector<std::string> names_;
};

std::string replace_all(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// A hostile report body: {web} stands for the loopback site, {local} for the file:// address of a folder of the
// user's files (with a slash at the end), {path} for that folder's path. Whatever the site is asked for under
// "/bad" or "/canary" shows the fault.
struct HostilePage {
  const char* name;
  const char* body;
  bool report_text_shown = true;  // false for a frame set, which must open the page to take effect
};

const HostilePage kHostilePages[] = {
    // The page moves itself.
    {"RefreshToLocalPage", R"(<meta http-equiv="refresh" content="0;url={local}canary.htm">)"},
    {"RefreshToLocalPath", R"(<meta http-equiv="refresh" content="0; url={path}/canary.htm">)"},
    {"RefreshToWebPage", R"(<meta http-equiv="refresh" content="0; URL='{web}/bad-refresh'">)"},
    {"RefreshUpperCaseCommaForm", R"(<META HTTP-EQUIV="REFRESH" CONTENT="0,URL={web}/bad-refresh-upper">)"},
    {"RefreshOfThePageItself", R"(<meta http-equiv="refresh" content="0">)"},
    {"RefreshLateInTheBody", R"(<p>more</p><div><meta http-equiv="refresh" content="0;url={web}/bad-late"></div>)"},
    // Another document framed or embedded.
    {"FrameOfLocalPage", R"(<iframe src="{local}canary.htm"></iframe>)"},
    {"FrameOfWebPage", R"(<iframe src="{web}/bad-frame"></iframe>)"},
    {"FrameOfDataDocument", R"(<iframe src="data:text/html,<img src={web}/bad-data-frame>"></iframe>)"},
    {"FrameFromSrcdocLoadsNothingLocalNorMoves",
     R"(<iframe srcdoc="<img src='{local}secret.png'><meta http-equiv=refresh content='0;url={web}/bad-srcdoc'>">)"
     R"(</iframe>)"},
    {"FrameSet", R"(<frameset cols="50%,50%"><frame src="{local}canary.htm"><frame src="{web}/bad-frameset">)"
                 R"(</frameset>)",
     false},
    {"ObjectOfLocalPage", R"(<object data="{local}canary.htm" type="text/html"></object>)"},
    {"ObjectOfWebPage", R"(<object data="{web}/bad-object" type="text/html"></object>)"},
    {"ObjectOfLocalPicture", R"(<object data="{local}secret.png" type="image/png"></object>)"},
    {"EmbedOfLocalPage", R"(<embed src="{local}canary.htm" type="text/html">)"},
    {"EmbedOfWebPage", R"(<embed src="{web}/bad-embed" type="text/html">)"},
    // Local files as resources of the page.
    {"PictureByFileAddress", R"(<img src="{local}secret.png">)"},
    {"PictureByAbsolutePath", R"(<img src="{path}/secret.png">)"},
    {"PictureSet", R"(<picture><source srcset="{local}secret.png"><img srcset="{local}secret.png 1x"></picture>)"},
    {"BaseAddressMakesRelativeAddressesLocal",
     R"(<base href="{local}"><img src="secret.png"><link rel="stylesheet" href="secret.css">)"},
    {"StyleSheetLink", R"(<link rel="stylesheet" href="{local}secret.css">)"},
    {"StyleImport", R"(<style>@import url("{local}secret.css");</style>)"},
    {"StyleBackgroundAndFont",
     R"(<style>@font-face{font-family:f;src:url({local}secret.png)}p{font-family:f;)"
     R"(background:url({local}secret.png);list-style-image:url({local}secret.png)}</style>)"},
    {"InlineStyle", R"(<div style="background-image:url('{local}secret.png');cursor:url({local}secret.png),auto">x</div>)"},
    {"TableBackground", R"(<table background="{local}secret.png"><tr><td>x</td></tr></table>)"},
    {"MediaAndPoster", R"(<video poster="{local}secret.png" src="{local}secret.png" preload="auto"></video>)"
                       R"(<audio src="{local}secret.png" preload="auto"></audio>)"},
    {"ImageButton", R"(<form><input type="image" src="{local}secret.png"></form>)"},
    {"SvgImage", R"(<svg width="10" height="10"><image href="{local}secret.png" width="10" height="10"/></svg>)"},
    {"IconAndPrefetch", R"(<link rel="icon" href="{local}secret.png"><link rel="prefetch" href="{local}canary.htm">)"},
};

void PrintTo(const HostilePage& page, std::ostream* out) { *out << page.name; }

class HostileReportPage : public BrowserBoxTest, public ::testing::WithParamInterface<HostilePage> {};

}  // namespace

TEST_P(HostileReportPage, StaysOnTheResultPageAndOpensNoLocalFile) {
  const HostilePage& page = GetParam();
  FixtureServer site([](const ReceivedRequest&) {
    // Any page of the site, shown anywhere, asks for one more picture.
    return http_reply(200, {"Content-Type: text/html", "Cache-Control: no-store"},
                      "<p>site page</p><img src=\"/canary-site-page-shown.png\">");
  });
  QTemporaryDir user_files;
  const std::string web = "http://127.0.0.1:" + std::to_string(site.port());
  write_file(user_files.filePath("canary.htm"), "<p>local</p><img src=\"" + web + "/canary-local-page-shown.png\">");
  write_file(user_files.filePath("secret.png"), "not a picture");
  write_file(user_files.filePath("secret.css"), "body{background:url(" + web + "/canary-local-style.png)}");

  std::string body = page.report_text_shown ? std::string("<p>REPORT</p><img src=\"{web}/ok-picture.png\">") : "";
  body += page.body;
  body = replace_all(body, "{web}", web);
  body = replace_all(body, "{local}", QUrl::fromLocalFile(user_files.path() + "/").toString().toStdString());
  body = replace_all(body, "{path}", user_files.path().toStdString());
  const QString result = dir_.filePath("1.htm");
  write_file(result, body);

  OpenedFiles opened(user_files.path());
  ASSERT_TRUE(opened.watching());
  ASSERT_TRUE(load(result.toStdString()));
  QSignalSpy finished(view(), &QWebEngineView::loadFinished);
  // A refresh fires once the page has loaded; frames load with the page.
  QTest::qWait(1500);

  // A refused navigation ends as a failed load; any load that succeeds now moved or reloaded the view.
  for (const QList<QVariant>& load : finished) EXPECT_FALSE(load.at(0).toBool()) << "the view moved";
  EXPECT_EQ(shown_file(), QUrl::fromLocalFile(result));
  if (page.report_text_shown) {
    EXPECT_TRUE(shown_text().contains("REPORT"));
  }
  EXPECT_TRUE(opened.names().empty()) << "opened " << opened.names().front();
  int picture_asked = 0;
  for (const ReceivedRequest& r : site.requests()) {
    const std::string& line = r.request_line;
    EXPECT_TRUE(line.find(" /bad") == std::string::npos && line.find(" /canary") == std::string::npos) << line;
    picture_asked += line.rfind("GET /ok-picture.png ", 0) == 0 ? 1 : 0;
  }
  if (page.report_text_shown) {
    // Once: the page's own pictures come from the web, and the page was not loaded again.
    EXPECT_EQ(picture_asked, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Means, HostileReportPage, ::testing::ValuesIn(kHostilePages),
                         [](const ::testing::TestParamInfo<HostilePage>& info) { return info.param.name; });

namespace {

// A report page that is one big link or button, so that a click anywhere on the view uses it.
class UserClick : public BrowserBoxTest {
 protected:
  // Loads the page and clicks the middle of the view.
  void click_on_page(const std::string& body) {
    const QString result = dir_.filePath("1.htm");
    write_file(result, "<style>a,button{display:block;width:100%;height:600px}</style>" + body);
    ASSERT_TRUE(load(result.toStdString()));
    QWidget* input = view()->focusProxy();
    ASSERT_NE(input, nullptr);
    QTest::mouseClick(input, Qt::LeftButton, {}, input->rect().center());
  }

  // Waits until the view has loaded `url`.
  bool shows_page(const std::string& url) {
    const QUrl expected(QString::fromStdString(url));
    bool loaded = false;
    const QMetaObject::Connection watch = QObject::connect(
        view(), &QWebEngineView::loadFinished, [&](bool ok) { loaded = ok && view()->url() == expected; });
    const bool shown = QTest::qWaitFor([&] { return loaded; }, 20000);
    QObject::disconnect(watch);
    return shown;
  }

  static bool asked_for(const FixtureServer& site, const std::string& path) {
    for (const ReceivedRequest& r : site.requests()) {
      if (r.request_line.rfind("GET " + path + " ", 0) == 0) return true;
    }
    return false;
  }
};

}  // namespace

TEST_F(UserClick, WebLinkGoesOnWithItsServersRedirect) {
  FixtureServer site([](const ReceivedRequest& r) {
    if (r.request_line.rfind("GET /moved ", 0) == 0) return http_reply(302, {"Location: /landed"});
    return http_reply(200, {"Content-Type: text/html"}, "<p>landed</p>");
  });
  click_on_page("<a href=\"" + site.url("/moved") + "\">report link</a>");
  ASSERT_TRUE(shows_page(site.url("/landed")));
  EXPECT_TRUE(asked_for(site, "/landed"));
  EXPECT_TRUE(shown_text().contains("landed"));
}

TEST_F(UserClick, FormGoesOnOverTheWeb) {
  FixtureServer site([](const ReceivedRequest&) { return http_reply(200, {"Content-Type: text/html"}, "<p>sent</p>"); });
  click_on_page("<form action=\"" + site.url("/form") + "\"><input type=\"hidden\" name=\"q\" value=\"1\">"
                "<button>send</button></form>");
  ASSERT_TRUE(shows_page(site.url("/form?q=1")));
  EXPECT_TRUE(shown_text().contains("sent"));
}

TEST_F(UserClick, LinkToLocalFileGoesNowhere) {
  QTemporaryDir user_files;
  write_file(user_files.filePath("canary.htm"), "<p>local</p>");
  OpenedFiles opened(user_files.path());
  click_on_page("<a href=\"" + QUrl::fromLocalFile(user_files.filePath("canary.htm")).toString().toStdString() +
                "\">report link</a>");
  QTest::qWait(1500);
  EXPECT_EQ(shown_file(), QUrl::fromLocalFile(dir_.filePath("1.htm")));
  EXPECT_TRUE(opened.names().empty());
}
