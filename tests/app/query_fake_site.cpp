/*
 * Serves a scripted exposure site on loopback and builds its pages in the markup the query
 * searches. FakeExposureSite sends each request its reply by verb and path, and answers only the
 * first POST to "/" with the home page. The page helpers produce exact bytes: CR LF line ends, 64
 * and 72 spaces of indentation, and a bare CR after the report div.
 */
#include "tests/app/query_fake_site.h"

// server_ is declared after pages_, on_request_ and home_served_, so those are built before the
// server can call answer().
FakeExposureSite::FakeExposureSite(FakeSitePages pages, std::function<void(const ReceivedRequest&)> on_request)
    : pages_(std::move(pages)),
      on_request_(std::move(on_request)),
      server_([this](const ReceivedRequest& r) { return answer(r); }) {}

// A query's requests go POST / → home, POST /list.php?s=… → list, POST /thread-7-1-1.html →
// report. A later POST / gets the report reply, which stands for the site's root.
FixtureReply FakeExposureSite::answer(const ReceivedRequest& request) {
  if (on_request_) on_request_(request);
  const std::string_view line = request.request_line;
  if (!line.starts_with("POST ")) return pages_.picture;
  if (line.starts_with("POST /list.php")) return pages_.list;
  // The space after "/" keeps this to the bare root, so "POST /thread-…" falls through to the
  // report.
  if (line.starts_with("POST / ") && !home_served_) {
    home_served_ = true;
    return pages_.home;
  }
  return pages_.report;
}

std::string FakeExposureSite::host() const { return "localhost:" + std::to_string(server_.port()); }

ExposureSite FakeExposureSite::site() const { return exposure_site(host()); }

// The space added after the verb keeps "POST" from matching a longer verb. Results keep the
// server's arrival order.
std::vector<ReceivedRequest> FakeExposureSite::requests_with(std::string_view verb) const {
  std::vector<ReceivedRequest> out;
  for (const ReceivedRequest& r : server_.requests()) {
    if (r.request_line.starts_with(std::string(verb) + " ")) out.push_back(r);
  }
  return out;
}

FixtureReply html_reply(std::string_view body, std::initializer_list<std::string_view> header_lines) {
  FixtureReply reply = http_reply(200, header_lines, body);
  return reply;
}

std::string list_entry(std::string_view indent1, std::string_view indent2, std::string_view line_end,
                       std::string_view link) {
  std::string entry = "<article class=\"post\">";
  entry.append(line_end).append("<header class=\"clearfix\">").append(line_end).append(line_end);
  entry.append(indent1).append("<h3 class=\"post-title\">").append(line_end);
  entry.append(indent2).append("<a href=\"").append(link).append("\">A report</a></h3>").append(line_end);
  entry.append("</header>").append(line_end).append("</article>").append(line_end);
  return entry;
}

// With these indents and CR LF, the entry holds list_link_marker whole, and the link ends with the
// double quote and ">".
std::string list_page_linking(std::string_view link) {
  return "<html><body>\r\n<div class=\"list\">\r\n" +
         list_entry(std::string(64, ' '), std::string(72, ' '), "\r\n", link) + "</div>\r\n</body></html>\r\n";
}

// The start marker ends with a bare CR, so the body supplies the "\n". "</div>\r\n\r" then
// completes the end marker.
std::string report_page_around(std::string_view body) {
  return "<html><body>\r\n<div class=\"thread\">\r\n<div style=\"min-height:300px;\">\r" + std::string(body) +
         "</div>\r\n\r\n<div class=\"reply\">log in to reply</div>\r\n</div>\r\n</body></html>\r\n";
}
