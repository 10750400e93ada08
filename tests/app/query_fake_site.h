// A stand-in for the exposure site on loopback, and the pages it serves in the markup the query cuts by.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/query_site.h"
#include "tests/support/fixture_server.h"

struct FakeSitePages {
  FixtureReply home;     // the first POST to "/": request 1
  FixtureReply list;     // POSTs to /list.php
  FixtureReply report;   // every other POST: the report page, or the site's root after the home page
  FixtureReply picture;  // GETs: the web view fetching pictures
};

// Answers by the request's verb and path; `on_request` (optional) sees each request as it arrives, before the
// answer goes out.
class FakeExposureSite {
 public:
  explicit FakeExposureSite(FakeSitePages pages, std::function<void(const ReceivedRequest&)> on_request = {});
  // The site's addresses on localhost (www.localhost for the home, report and picture addresses).
  ExposureSite site() const;
  std::string host() const;  // "localhost:PORT"
  std::vector<ReceivedRequest> requests_with(std::string_view verb) const;

 private:
  FixtureReply answer(const ReceivedRequest& request);
  FakeSitePages pages_;
  std::function<void(const ReceivedRequest&)> on_request_;
  bool home_served_ = false;  // only touched by the server's handler, which it runs under its lock
  FixtureServer server_;
};

// A 200 HTML answer with `body`.
FixtureReply html_reply(std::string_view body, std::initializer_list<std::string_view> header_lines = {});

// A list page whose first entry links to `link`, in the site's markup (CR LF, 64 and 72 spaces of indentation).
std::string list_page_linking(std::string_view link);
// The entry markup with the given indentation and line end, for pages that miss the marker.
std::string list_entry(std::string_view indent1, std::string_view indent2, std::string_view line_end,
                       std::string_view link);

// A report page around `body`: the div's opening line ends with "\r" and then `body` (which on a CR LF page
// begins with the "\n"), then "</div>\r\n\r\n" and the rest of the page.
std::string report_page_around(std::string_view body);
