#include "tests/app/query_test_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/main_window_ids.h"
#include "app/run_query.h"
#include "platform/window_kit.h"
#include "tests/app/query_window_without_gate.h"

#if defined(__SANITIZE_ADDRESS__)
// The web engine's own library (not instrumented) frees some objects through a base type of another size, which
// AddressSanitizer reports when the engine shuts down: that one check is off, every other still halts.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

int run_query_tests(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
  // A private temporary folder of this run's own, so the result page is this run's alone.
  char folder[] = "/tmp/query-test-XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  setenv("XDG_RUNTIME_DIR", folder, 1);

  int result = 0;
  {
    std::vector<WindowDef> definitions;
    definitions.push_back(window_without_version_gate());
    const KitRuntime runtime(std::move(definitions));
    load_start_window(kMainWindowId);
    result = RUN_ALL_TESTS();
  }
  unlink((std::string(folder) + "/1.htm").c_str());
  rmdir(folder);
  return result;
}

void set_account_name(std::string_view gbk) { write_text_property(kMainWindowId, kEditboxEx1, kPropText, gbk); }

Text browser_address() { return read_text_property(kMainWindowId, kBrowseboxEx1, kPropText); }

static QWebEngineView* web_view() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (auto* view = window->findChild<QWebEngineView*>()) return view;
  }
  return nullptr;
}

QString wait_for_web_view_text(int timeout_ms) {
  QWebEngineView* view = web_view();
  if (view == nullptr) return {};
  QEventLoop loop;
  QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
  // The query's two loads of the same file were both asked for while the query blocked; the one that finishes
  // successfully reads the file as the query left it.
  bool loaded = false;
  QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
    if (!ok) return;
    loaded = true;
    loop.quit();
  });
  loop.exec();
  if (!loaded) return {};
  // The callback may come after a time-out: it gets its own share of the state.
  struct PageText {
    QString text;
    bool got = false;
    QEventLoop loop;
  };
  auto state = std::make_shared<PageText>();
  QTimer::singleShot(timeout_ms, &state->loop, &QEventLoop::quit);
  view->page()->toPlainText([state](const QString& t) {
    state->text = t;
    state->got = true;
    state->loop.quit();
  });
  if (!state->got) state->loop.exec();
  return state->text;
}

std::string read_result_page() {
  std::ifstream in(result_path(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
