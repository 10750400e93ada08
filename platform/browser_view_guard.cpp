#include "platform/browser_view_guard.h"

#include <QWebEngineHistory>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include "platform/reduced_page_scheme.h"

// 该曝光内容过大，无法显示！
static constexpr char kTooLargeNotice[] =
    "\xB8\xC3\xC6\xD8\xB9\xE2\xC4\xDA\xC8\xDD\xB9\xFD\xB4\xF3\xA3\xAC\xCE\xDE\xB7\xA8\xCF\xD4\xCA\xBE\xA3\xA1";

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
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame && page_->is_page_itself(url)) return;
    if (!is_web_url(url) || page_->blocks_resources()) info.block(true);
  }

 private:
  GuardedPage* page_;
};

}  // namespace

GuardedPage::GuardedPage(QObject* parent, PageMemoryBound bound)
    : QWebEnginePage(parent), memory_watch_(bound, [this] {
        // The engine runs its pages in the program's own process, which must go on.
        QMetaObject::invokeMethod(this, &GuardedPage::stop_loads, Qt::QueuedConnection);
      }) {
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

GuardedPage::~GuardedPage() {
  // The engine's page may still report a load as it goes; this object's part of it has gone by then.
  disconnect(this, nullptr, this, nullptr);
  setUrlRequestInterceptor(nullptr);
  set_reduced_url({});
}

bool GuardedPage::is_page_itself(const QUrl& url) const {
  if (form_ == Form::kNotice) return url.scheme() == QLatin1String("data");
  return url == program_url_ || is_reduced_page(url);
}

bool GuardedPage::is_reduced_page(const QUrl& url) const { return !reduced_url_.isEmpty() && url == reduced_url_; }

void GuardedPage::load_for_program(const QUrl& url) {
  program_url_ = url;
  if (url.isLocalFile()) program_url_.setQuery(QString::number(++program_loads_));
  set_reduced_url({});
  form_ = Form::kWhole;
  others_ended_ = 0;
  load(program_url_);
}

void GuardedPage::on_process_ended() {
  const std::uint64_t ended = memory_watch_.ended_count();
  // An end the watch did not cause is left as the engine leaves it.
  if (ended == ended_handled_) return;
  ended_handled_ = ended;
  // The notice cannot grow; nothing more loads until the program's next page or the user's click.
  if (form_ == Form::kNotice) return;
  // The process held what the engine last showed. The reduced page is followed by the notice, the whole page by the
  // reduced one. An older page, or one the user chose, is followed by the newest page as it stands, also when that
  // was asked for while the process was going; but only once, so that the view settles whatever address the engine
  // shows.
  const QUrl shown = history()->currentItem().url();
  if (is_reduced_page(shown)) {
    form_ = Form::kNotice;
  } else if (shown == program_url_ || others_ended_++ > 0) {
    form_ = form_ == Form::kWhole ? Form::kReduced : Form::kNotice;
  }
  show_program_page();
}

void GuardedPage::show_program_page() {
  switch (form_) {
    case Form::kWhole:
      load(program_url_);
      return;
    case Form::kReduced:
      if (!program_url_.isLocalFile()) {
        // Only a local page has a reduced form.
        form_ = Form::kNotice;
        show_program_page();
        return;
      }
      set_reduced_url(ReducedPageScheme::reduced_url(program_url_));
      load(reduced_url_);
      return;
    case Form::kNotice:
      setContent(QByteArray(kTooLargeNotice), QStringLiteral("text/html;charset=GBK"));
      return;
  }
}

void GuardedPage::set_reduced_url(const QUrl& url) {
  if (reduced_url_ == url) return;
  if (!reduced_url_.isEmpty()) ReducedPageScheme::forget(profile(), reduced_url_);
  reduced_url_ = url;
  if (!reduced_url_.isEmpty()) ReducedPageScheme::allow(profile(), reduced_url_, program_url_.toLocalFile());
}

void GuardedPage::user_moved_on(Form form) {
  form_ = form;
  others_ended_ = 0;
}

void GuardedPage::stop_loads() { triggerAction(Stop); }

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
      // Without scripts only the user clicks a link or sends a form; the user's own page loads whole.
      user_navigation_ = is_web_url(url);
      if (user_navigation_) user_moved_on(Form::kWhole);
      return user_navigation_;
    case NavigationTypeBackForward:
    case NavigationTypeReload: {
      // The view's menu, used by the user; the way back to the result page stays open.
      user_navigation_ = is_web_url(url);
      const bool accepted = user_navigation_ || url == program_url_ || is_reduced_page(url);
      if (accepted) user_moved_on(is_reduced_page(url) ? Form::kReduced : Form::kWhole);
      return accepted;
    }
    case NavigationTypeRedirect:
      return user_navigation_ && is_web_url(url);
    default:
      return false;
  }
}
