#include "platform/browser_view_guard.h"

#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include "platform/process_memory.h"

// Far above a page of text and chat screenshots; a picture that never ends passes it within seconds.
static constexpr std::int64_t kMaxPageProcessBytes = std::int64_t{1} << 30;
// At a loopback's speed a picture adds about a hundred megabytes between two looks.
static constexpr int kMemoryWatchMs = 250;

// True for an http or https address, the only kinds the web may bring into the view.
static bool is_web_url(const QUrl& url) {
  const QString scheme = url.scheme();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

namespace {

// Sees every resource the page asks for, pictures, style sheets, fonts and media included, and lets through only
// web addresses and the program's own page.
class ResourceGuard : public QWebEngineUrlRequestInterceptor {
 public:
  explicit ResourceGuard(GuardedPage* page) : QWebEngineUrlRequestInterceptor(page), page_(page) {}

  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    const QUrl url = info.requestUrl();
    const bool program_page =
        info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame && url == page_->program_url();
    if (!is_web_url(url) && !program_page) info.block(true);
  }

 private:
  GuardedPage* page_;
};

}  // namespace

GuardedPage::GuardedPage(QObject* parent) : QWebEnginePage(parent) {
  QWebEngineSettings* s = settings();
  s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  // The result page is a local file whose pictures live on the web.
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
  s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  // A dropped file or link would load a page that the program did not write.
  s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
  s->setDefaultTextEncoding(QStringLiteral("GBK"));
  // A child, so it outlives the page's own teardown.
  setUrlRequestInterceptor(new ResourceGuard(this));
  connect(this, &QWebEnginePage::loadFinished, this, [this] { user_navigation_ = false; });
  // Armed from the start of each load until it has had to stop one, and kept on once the page has loaded: a picture
  // may also start loading later, as when the pointer passes over an element.
  connect(&memory_watch_, &QTimer::timeout, this, &GuardedPage::stop_when_too_large);
  connect(this, &QWebEnginePage::loadStarted, &memory_watch_, qOverload<>(&QTimer::start));
  memory_watch_.setInterval(kMemoryWatchMs);
}

void GuardedPage::stop_when_too_large() {
  if (resident_bytes(renderProcessPid()) <= kMaxPageProcessBytes) return;
  // Stopping ends every load of the page, and the engine lets go of what they held; the text stays. Once per load:
  // the next load starts the watch again.
  memory_watch_.stop();
  triggerAction(Stop);
}

void GuardedPage::load_for_program(const QUrl& url) {
  program_url_ = url;
  load(url);
}

bool GuardedPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) {
  // Frames, objects and embeds would show another document inside the page.
  if (!is_main_frame) return false;
  switch (type) {
    case NavigationTypeTyped:
      // Only the program loads addresses: the view has no address bar and takes no dropped links.
      user_navigation_ = false;
      return true;
    case NavigationTypeLinkClicked:
    case NavigationTypeFormSubmitted:
      // Without scripts only the user clicks a link or sends a form.
      user_navigation_ = is_web_url(url);
      return user_navigation_;
    case NavigationTypeBackForward:
    case NavigationTypeReload:
      // The view's menu, used by the user; the way back to the result page stays open.
      user_navigation_ = is_web_url(url);
      return user_navigation_ || url == program_url_;
    case NavigationTypeRedirect:
      return user_navigation_ && is_web_url(url);
    default:
      return false;
  }
}
