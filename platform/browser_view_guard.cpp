#include "platform/browser_view_guard.h"

#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

// Far above a page of text and chat screenshots; a picture that never ends passes it within seconds.
static constexpr std::int64_t kMaxPageProcessBytes = std::int64_t{1} << 30;
// At a loopback's speed a picture adds about a hundred megabytes between two looks.
static constexpr std::chrono::milliseconds kMemoryWatchInterval{250};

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
    if (program_page) return;
    if (!is_web_url(url) || page_->text_only()) info.block(true);
  }

 private:
  GuardedPage* page_;
};

}  // namespace

GuardedPage::GuardedPage(QObject* parent)
    : QWebEnginePage(parent), memory_watch_(kMaxPageProcessBytes, kMemoryWatchInterval) {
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
  // Every page process the view gets is watched for as long as it is the view's, also once the page has loaded: a
  // picture may start loading later, as when a style's animation or the pointer sets it. The engine names a new
  // process only as a load goes on, and does not always signal the change itself.
  const auto watch_page_process = [this] { memory_watch_.watch(renderProcessPid()); };
  connect(this, &QWebEnginePage::renderProcessPidChanged, this, watch_page_process);
  connect(this, &QWebEnginePage::loadStarted, this, watch_page_process);
  connect(this, &QWebEnginePage::loadProgress, this, watch_page_process);
  connect(this, &QWebEnginePage::loadFinished, this, watch_page_process);
  // The engine sees that a process has gone only on the window's thread; a load asked of it before then is lost.
  connect(this, &QWebEnginePage::renderProcessTerminated, this, &GuardedPage::on_process_ended);
}

void GuardedPage::on_process_ended() {
  const std::uint64_t ended = memory_watch_.ended_count();
  // An end the watch did not cause is left as the engine leaves it.
  if (ended == ended_handled_) return;
  ended_handled_ = ended;
  // Ended after the program's last load: that page grew too large and comes back with its text alone. Ended before
  // it, while the window's thread was busy: the program's last page, asked for while the engine still counted on
  // the process, loads again, whole.
  text_only_ = ended > ended_before_program_load_;
  ended_before_program_load_ = ended;
  load(program_url_);
}

void GuardedPage::load_for_program(const QUrl& url) {
  program_url_ = url;
  text_only_ = false;
  ended_before_program_load_ = memory_watch_.ended_count();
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
      text_only_ = text_only_ && !user_navigation_;
      return user_navigation_;
    case NavigationTypeBackForward:
    case NavigationTypeReload: {
      // The view's menu, used by the user; the way back to the result page stays open.
      user_navigation_ = is_web_url(url);
      const bool accepted = user_navigation_ || url == program_url_;
      text_only_ = text_only_ && !accepted;
      return accepted;
    }
    case NavigationTypeRedirect:
      return user_navigation_ && is_web_url(url);
    default:
      return false;
  }
}
