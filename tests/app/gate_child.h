// The program's start in a death-test child, for the version gate's tests: the version file is answered through
// the program's HTTP proxy, each box is answered and written to standard error with what the child saw at that
// moment, and a fake URL handler records what the program opens. The parent matches the child's standard error.
#pragma once

#include <functional>
#include <string>

// Starts the program as its start routine does, with the version file answered through `proxy_port` and the fake
// handler first on PATH. Each box is written as "box [<caption>] <text>", then "window shown: yes|no",
// "opened before the box: <addresses>" and "requests: <request lines the server saw, from `requests`>"; when the
// program releases its window on the way out, "opened after the box: <addresses>". A program still running after
// 30 s ends with code 3.
void start_program(int proxy_port, const std::function<std::string()>& requests);

// `text` matched literally by a death-test regex.
std::string literally(const std::string& text);

// The regex for the box `caption` / `text`, and the notes of a box shown before the main window, with nothing
// opened, after the server saw `requests`.
std::string box_before_the_window(const std::string& caption, const std::string& text, const std::string& requests);

// The regex for what the child writes when the gate takes the update path after the server saw `requests`.
std::string update_path_output(const std::string& requests);
