// The query against the bundled sample site: the sample accounts give their reports, other names the fallback.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/query_texts.h"
#include "app/run_query.h"
#include "tests/app/query_test_window.h"
#include "web/http_request.h"

// One request as the sample site logged it.
struct LoggedRequest {
  std::string method;
  std::string path;
  std::string host;
  std::string cookie;  // empty when the request had none
  // Tells a request with an empty Cookie header apart from one with none, since cookie is empty in
  // both cases.
  bool has_cookie = false;
  std::string body_hex;
};

// The sample site running on a free port for the life of the object.
class SampleSite {
 public:
  // Starts the site with 0 as its port argument and takes the port from the first line it prints;
  // if nothing arrives within 10 s, or the line is not a number (toInt gives 0), port_ stays 0,
  // which each test asserts against first.
  SampleSite() {
    log_path_ = dir_.filePath("site.log");
    process_.start("python3", {QUERY_SOURCE_DIR "/demo/sample_site.py", "--log", log_path_, "0"});
    if (process_.waitForReadyRead(10000)) port_ = process_.readLine().trimmed().toInt();
  }
  // Kills the site and waits up to 5 s so it stops writing its log; members then go in reverse
  // order, so process_ is gone before dir_ removes the log folder.
  ~SampleSite() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  SampleSite(const SampleSite&) = delete;
  SampleSite& operator=(const SampleSite&) = delete;

  int port() const { return port_; }
  std::string host() const { return "localhost:" + std::to_string(port_); }

  // Rereads the whole log on each call, one JSON object per line in logged order; a missing log
  // gives an empty list, and a line that is not an object still yields an entry with empty fields.
  // Headers are name and value pairs, matched without regard to case, a later duplicate
  // overwriting an earlier one.
  std::vector<LoggedRequest> requests() const {
    std::vector<LoggedRequest> out;
    QFile file(log_path_);
    if (!file.open(QIODevice::ReadOnly)) return out;
    while (!file.atEnd()) {
      const QJsonObject entry = QJsonDocument::fromJson(file.readLine()).object();
      LoggedRequest r;
      r.method = entry["method"].toString().toStdString();
      r.path = entry["path"].toString().toStdString();
      r.body_hex = entry["body_hex"].toString().toStdString();
      for (const QJsonValue& header : entry["headers"].toArray()) {
        const QString name = header.toArray().at(0).toString();
        const std::string value = header.toArray().at(1).toString().toStdString();
        if (name.compare("Host", Qt::CaseInsensitive) == 0) r.host = value;
        if (name.compare("Cookie", Qt::CaseInsensitive) == 0) {
          r.cookie = value;
          r.has_cookie = true;
        }
      }
      out.push_back(r);
    }
    return out;
  }

 private:
  QTemporaryDir dir_;
  QString log_path_;
  QProcess process_;
  int port_ = 0;
};

// Keeps the log's order, which the tests rely on when they index the POSTs.
static std::vector<LoggedRequest> with_method(const std::vector<LoggedRequest>& all, const std::string& method) {
  std::vector<LoggedRequest> out;
  for (const LoggedRequest& r : all) {
    if (r.method == method) out.push_back(r);
  }
  return out;
}

// The report body of a sample thread as the query should show it, cut here by plain string search.
static std::string expected_report(const SampleSite& site, const std::string& thread_path) {
  // Fetches the thread page straight from the www host, outside the query, so the expected text
  // comes from the same site run.
  HttpRequestArgs args;
  args.url = "http://www." + site.host() + thread_path;
  const ByteSet bytes = http_request(args);
  std::string page(bytes.begin(), bytes.end());
  const std::string start = "<div style=\"min-height:300px;\">\r";
  const std::size_t from = page.find(start);
  if (from == std::string::npos) return {};
  // The body starts right after the marker; if the closing div marker is missing, find gives npos
  // and substr keeps the rest of the page.
  std::string body = page.substr(from + start.size());
  body = body.substr(0, body.find("</div>\r\n\r"));
  const std::string tag = "<img src=\"";
  const std::string prefix = tag + "http://www." + site.host() + "/";
  for (std::size_t at = body.find(tag); at != std::string::npos; at = body.find(tag, at + prefix.size())) {
    body.replace(at, tag.size(), prefix);
  }
  return body;
}

TEST(QuerySampleSite, AChineseAccountShowsItsReportWithPicturesFromTheSite) {
  SampleSite site;
  ASSERT_NE(site.port(), 0);
  set_account_name("\xD5\xC5\xC8\xFD");  // 张三
  run_query_on(exposure_site(site.host()));

  const std::string expected = expected_report(site, "/thread-1001-1-1.html");
  ASSERT_NE(expected, "");
  EXPECT_EQ(read_result_page(), expected);
  const QString shown = wait_for_web_view_text();
  EXPECT_TRUE(shown.contains(QString::fromUtf8("买家账号：张三"))) << shown.toStdString();

  const std::vector<LoggedRequest> all = site.requests();
  const std::vector<LoggedRequest> posts = with_method(all, "POST");
  // The first three POSTs in order: the www host's root without a cookie, the search on the bare
  // host with the session cookie and the account's bytes percent-encoded, then the thread page,
  // again without a cookie.
  ASSERT_GE(posts.size(), 3u);
  EXPECT_EQ(posts[0].path, "/");
  EXPECT_EQ(posts[1].path, "/list.php?s=%D5%C5%C8%FD");
  EXPECT_EQ(posts[2].path, "/thread-1001-1-1.html");
  EXPECT_EQ(posts[0].host, "www." + site.host());
  EXPECT_EQ(posts[1].host, site.host());
  EXPECT_EQ(posts[1].cookie, "PHPSESSID=7f3a9c2e51d04b68;lastvisit=1765688400");
  EXPECT_FALSE(posts[0].has_cookie);
  EXPECT_FALSE(posts[2].has_cookie);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(posts[i].body_hex, "");

  // Paths fetched by GET from the www host; both of the report's attachments must be among them.
  std::vector<std::string> pictures;
  for (const LoggedRequest& get : with_method(all, "GET")) {
    if (get.host == "www." + site.host()) pictures.push_back(get.path);
  }
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), "/data/attachment/1001-1.png"), pictures.end());
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), "/data/attachment/1001-2.png"), pictures.end());
}

TEST(QuerySampleSite, AnAsciiAccountShowsItsReport) {
  SampleSite site;
  ASSERT_NE(site.port(), 0);
  set_account_name("badbuyer");
  run_query_on(exposure_site(site.host()));
  EXPECT_EQ(read_result_page(), expected_report(site, "/thread-1002-1-1.html"));
}

TEST(QuerySampleSite, AnUnknownAccountShowsTheFallback) {
  SampleSite site;
  ASSERT_NE(site.port(), 0);
  set_account_name("nobody");
  run_query_on(exposure_site(site.host()));
  EXPECT_EQ(read_result_page(), fallback_text);
  const std::vector<LoggedRequest> posts = with_method(site.requests(), "POST");
  // Exactly three POSTs, the third going back to the root instead of to a thread page.
  ASSERT_EQ(posts.size(), 3u);
  EXPECT_EQ(posts[2].path, "/");
}

int main(int argc, char** argv) { return run_query_tests(argc, argv); }
