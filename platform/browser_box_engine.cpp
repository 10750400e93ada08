// The browser box's web engine: a Qt WebEngine view, built as the plugin library that the box loads.
#include <QObject>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "platform/browser_engine.h"

class WebEngineBrowser : public QObject, public BrowserEngine {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID BROWSER_ENGINE_IID)
  Q_INTERFACES(BrowserEngine)

 public:
  QWidget* create_view(QWidget* parent) override {
    auto* view = new QWebEngineView(parent);
    QWebEngineSettings* settings = view->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    // The result page is a local file whose pictures live on the web.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setDefaultTextEncoding(QStringLiteral("GBK"));
    return view;
  }

  void load(QWidget* view, const QUrl& url) override { static_cast<QWebEngineView*>(view)->load(url); }
};

#include "browser_box_engine.moc"
