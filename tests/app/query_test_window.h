// The query's tests run inside the program's window kit: the main window is loaded offscreen, without the
// version gate (it would need the tool's own site), and each test drives the edit box and reads the web view.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "text/text.h"

// The main() of a query test program: a private temporary folder for the result page, the kit's runtime with
// the main window, then every test.
int run_query_tests(int argc, char** argv);

// Types `gbk` into 编辑框EX1.
void set_account_name(std::string_view gbk);

// The address that 浏览框EX1 was last given.
Text browser_address();

// Waits, at most `timeout_ms`, until the web view has finished loading a page, then returns the page's text
// (empty after the time-out). Call after the query has returned.
QString wait_for_web_view_text(int timeout_ms = 20000);

// The whole result page as it stands now.
std::string read_result_page();
