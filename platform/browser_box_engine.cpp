// The browser box's web engine: a Qt WebEngine view on a guarded page, built as the plugin library that the box
// loads.
#include <QObject>
#include <QWebEngineView>

#include "platform/browser_engine.h"
#include "platform/browser_view_guard.h"
#include "platform/reduced_page_scheme.h"

class WebEngineBrowser : public QObject, public BrowserEngine {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID BROWSER_ENGINE_IID)
  Q_INTERFACES(BrowserEngine)

 public:
  QWidget* create_view(QWidget* parent) override {
    // Before the first page starts the engine, which takes no scheme afterwards.
    ReducedPageScheme::register_scheme();
    auto* view = new QWebEngineView(parent);
    view->setPage(new GuardedPage(view));
    return view;
  }

  void load(QWidget* view, const QUrl& url) override {
    static_cast<GuardedPage*>(static_cast<QWebEngineView*>(view)->page())->load_for_program(url);
  }
};

#include "browser_box_engine.moc"
