#include "app/run_query.h"

#include <utility>

#include "app/main_window_ids.h"
#include "app/query_markers.h"
#include "app/query_texts.h"
#include "app/site_hosts.h"
#include "platform/shell.h"
#include "platform/window_kit.h"
#include "text/text_between.h"
#include "text/text_ops.h"
#include "text/url_encode.h"
#include "web/http_request.h"

static constexpr int kPost = 1;

// A fresh record for one of the query's POSTs with an empty body; the caller binds the one cookie member through
// which the request shares the query's jar.
static HttpRequestArgs query_post(Text url, int timeout_s) {
  HttpRequestArgs args;
  args.url = std::move(url);
  args.method = kPost;
  args.timeout_s = timeout_s;
  return args;
}

// Writes the result page whole and points the web view at it; a failed write still loads the path, which then
// shows whatever the file holds.
static void show_result_page(const ByteSet& content) {
  write_bytes_to_file(result_path(), content);
  write_text_property(kMainWindowId, kBrowseboxEx1, kPropText, result_path());
}

Text result_path() { return concat_texts({special_folder_path(kTemporaryFolder), result_file_name}); }

void on_query_clicked() { run_query(); }

void run_query() { run_query_on(exposure_site(kExposureSiteHost)); }

void run_query_on(const ExposureSite& site, int timeout_s) {
  Text cookie_jar;

  show_result_page(to_bytes(waiting_text));

  // Request 1 only collects the cookies that the home page sets.
  HttpRequestArgs home = query_post(site.exposure_home_url, timeout_s);
  home.new_cookies = &cookie_jar;
  http_request(home);

  // The box is read only now, after request 1 has returned.
  const Text account = read_text_property(kMainWindowId, kEditboxEx1, kPropText);
  const Text encoded = url_encode(account);

  HttpRequestArgs search = query_post(concat_texts({site.exposure_list_url, encoded}), timeout_s);
  search.cookies = &cookie_jar;
  const Text list_page = to_text(http_request(search));
  const Text report_link = text_between(list_page, list_link_marker, list_link_end);

  // The link goes after the site's address as the page gives it; an empty one fetches the site's root.
  HttpRequestArgs report = query_post(concat_texts({site.exposure_site_url, report_link}), timeout_s);
  report.new_cookies = &cookie_jar;
  const Text report_page = to_text(http_request(report));
  Text report_body = text_between(report_page, report_start_marker, report_end_marker);

  if (compare_texts(report_body, "") == 0) {
    show_result_page(to_bytes(fallback_text));
    return;
  }
  // Pictures are given relative to the site; the result page lives in a local folder.
  report_body = replace_all_nocase(report_body, picture_tag, site.picture_prefix);
  show_result_page(to_bytes(report_body));
}
