/*
 * Runs the main window as a child program under test: the fake URL handler is first on PATH, HTTP
 * goes through a local proxy, and a box answerer writes the program's state to standard error
 * whenever a box appears. A timer ends the child with code 3 after 30 seconds. The other helpers
 * build regular expressions for the standard error a test expects.
 */
#include "tests/app/gate_child.h"

#include <QObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "app/main_window_definition.h"
#include "app/main_window_ids.h"
#include "app/site_hosts.h"
#include "platform/window_kit.h"
#include "platform/window_kit_window.h"
#include "tests/app/fake_url_handler.h"
#include "tests/platform/box_answerer.h"

static std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += (out.empty() ? "" : ", ") + line;
  return out;
}

void start_program(int proxy_port, const std::function<std::string()>& requests) {
  FakeUrlHandler handler;
  // The script's folder comes first, so a run of xdg-open finds the fake handler.
  setenv("PATH", (handler.folder() + ":/usr/bin:/bin").c_str(), 1);
  setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy_port)).c_str(), 1);
  // Both spellings are removed so that no proxy exemption list from the parent applies.
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  std::vector<WindowDef> definitions;
  definitions.push_back(main_window_definition());
  const KitRuntime runtime(std::move(definitions));
  bool watching_the_end = false;
  // The answer reports whether the window is shown, the addresses opened so far, and the proxy's
  // requests. The first time the window is found, a single connection to its destruction is made,
  // which later prints the addresses opened, waiting up to 5 s for at least one.
  const BoxAnswerer answerer([&] {
    KitWindow* window = find_kit_window(kMainWindowId);
    if (window != nullptr && !watching_the_end) {
      watching_the_end = true;
      QObject::connect(window, &QObject::destroyed, [&handler] {
        const std::string line = "opened after the box: " + joined(handler.opened(1, 5000)) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
      });
    }
    return "\nwindow shown: " + std::string(window != nullptr && window->isVisible() ? "yes" : "no") +
           "\nopened before the box: " + joined(handler.opened()) + "\nrequests: " + requests();
  });
  // A program that lets the gate through would run on: the child ends itself, with a code of its own.
  QTimer::singleShot(30000, [] {
    std::fputs("still running after 30 s\n", stderr);
    std::_Exit(3);
  });
  load_start_window(kMainWindowId);
  run_message_loop();
}

// Backslash-escapes each regular-expression metacharacter, so "a.b" becomes "a\.b".
std::string literally(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (std::string_view(".[]()*+?{}|^$\\").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

// This is the expected output when a box comes before the window is shown and nothing has been
// opened yet.
std::string box_before_the_window(const std::string& caption, const std::string& text, const std::string& requests) {
  return literally("box [" + caption + "] " + text + "\nwindow shown: no\nopened before the box: \nrequests: " +
                   requests + "\n");
}

// "(.|\n)*" lets any text, across lines, come between the box and the final line, which must show
// the tool site's address being opened once the window is gone.
std::string update_path_output(const std::string& requests) {
  // 信息：, 发现新版本，您需要更新才能继续使用！
  return box_before_the_window(
             "\xE4\xBF\xA1\xE6\x81\xAF\xEF\xBC\x9A",
             "\xE5\x8F\x91\xE7\x8E\xB0\xE6\x96\xB0\xE7\x89\x88\xE6\x9C\xAC\xEF\xBC\x8C\xE6\x82\xA8\xE9\x9C\x80\xE8"
             "\xA6\x81\xE6\x9B\xB4\xE6\x96\xB0\xE6\x89\x8D\xE8\x83\xBD\xE7\xBB\xA7\xE7\xBB\xAD\xE4\xBD\xBF\xE7\x94"
             "\xA8\xEF\xBC\x81",
             requests) +
         "(.|\n)*" + literally("opened after the box: http://" + std::string(kToolSiteHost) + "/\n");
}
