// The query: a click on "快速查询" looks the typed account name up on the exposure site and shows the report, or
// the fallback text, in the web view through the result page.
#pragma once

#include "app/query_site.h"
#include "text/text.h"

// Click handler of 按钮EX1.
void on_query_clicked();

// The query against the exposure site the program is built for.
void run_query();

// The query against `site`: the waiting page, the three requests, then the report body or the fallback text.
// `timeout_s` is handed to each request as is; 0 keeps the requests' default time-outs.
void run_query_on(const ExposureSite& site, int timeout_s = 0);

// The result page "1.htm" in the user's temporary folder, or in the current folder when there is none.
Text result_path();
