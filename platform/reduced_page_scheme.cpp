#include "platform/reduced_page_scheme.h"

#include <QFile>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <algorithm>

static constexpr char kScheme[] = "report-text";
// First in the document, so it governs all that follows; inline styles keep the text's look.
static constexpr QByteArrayView kPolicy =
    "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">";

namespace {

// The policy, then the file's bytes, read as the engine asks for them: a page may be hundreds of megabytes.
class PolicyThenFile : public QIODevice {
 public:
  PolicyThenFile(const QString& path, QObject* parent) : QIODevice(parent), file_(path) {}

  bool open_file() { return file_.open(QIODevice::ReadOnly) && open(QIODevice::ReadOnly); }
  qint64 size() const override { return kPolicy.size() + file_.size(); }

 protected:
  qint64 readData(char* data, qint64 max) override {
    const qint64 at = pos();
    if (at < kPolicy.size()) {
      const qint64 n = std::min(max, kPolicy.size() - at);
      std::copy_n(kPolicy.data() + at, n, data);
      return n;
    }
    if (!file_.seek(at - kPolicy.size())) return -1;
    const qint64 n = file_.read(data, max);
    // A file cut short while it is read (the next query writes it anew) ends the page instead of stalling it.
    return n == 0 && at < size() ? -1 : n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QFile file_;
};

}  // namespace

void ReducedPageScheme::register_scheme() {
  if (!QWebEngineUrlScheme::schemeByName(kScheme).name().isEmpty()) return;
  QWebEngineUrlScheme scheme(kScheme);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
  QWebEngineUrlScheme::registerScheme(scheme);
}

// The handler installed in `profile`, installed now when there is none.
static QObject* handler_of(QWebEngineProfile* profile) {
  if (const QWebEngineUrlSchemeHandler* installed = profile->urlSchemeHandler(kScheme))
    return const_cast<QWebEngineUrlSchemeHandler*>(installed);
  auto* handler = new ReducedPageScheme(profile);
  profile->installUrlSchemeHandler(kScheme, handler);
  return handler;
}

QUrl ReducedPageScheme::reduced_url(const QUrl& file_url) {
  // Path and query as they stand, escapes included.
  QUrl reduced = file_url;
  reduced.setScheme(kScheme);
  reduced.setAuthority(QString());
  return reduced;
}

void ReducedPageScheme::allow(QWebEngineProfile* profile, const QUrl& reduced, const QString& file) {
  QMetaObject::invokeMethod(handler_of(profile), "allow_url", Qt::DirectConnection, Q_ARG(QUrl, reduced),
                            Q_ARG(QString, file));
}

void ReducedPageScheme::forget(QWebEngineProfile* profile, const QUrl& reduced) {
  QMetaObject::invokeMethod(handler_of(profile), "forget_url", Qt::DirectConnection, Q_ARG(QUrl, reduced));
}

void ReducedPageScheme::forget_url(const QUrl& reduced) {
  const auto it = std::find_if(allowed_.begin(), allowed_.end(), [&](const auto& a) { return a.first == reduced; });
  if (it != allowed_.end()) allowed_.erase(it);
}

void ReducedPageScheme::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  const auto it = std::find_if(allowed_.begin(), allowed_.end(), [&](const auto& a) { return a.first == url; });
  if (it == allowed_.end()) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  auto* page = new PolicyThenFile(it->second, nullptr);
  // The engine reads the page on a thread of its own until the job goes.
  connect(job, &QObject::destroyed, page, &QObject::deleteLater);
  if (!page->open_file()) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  job->reply("text/html", page);
}
