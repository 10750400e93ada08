// The reduced form of the program's page: the page file's own bytes behind a content policy that lets the page load
// nothing at all, neither from the web nor inline (data:) pictures, fonts or media. What it shows is its text and
// its inline styles, and it cannot grow past what that text makes.
#pragma once

#include <QList>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

class ReducedPageScheme : public QWebEngineUrlSchemeHandler {
  Q_OBJECT

 public:
  // Registers the scheme with the engine, which takes it only before it has started: before the first page is made.
  static void register_scheme();
  // The reduced form's address of a local file's address (query kept).
  static QUrl reduced_url(const QUrl& file_url);

  // Only addresses allowed here are served, each from the file named with it, so that no page can have the handler
  // of `profile` read another file. Each allow is undone by one forget. The handler is made on first use; it is
  // reached by name, since a program and the plugin it loads may each hold a copy of this class.
  static void allow(QWebEngineProfile* profile, const QUrl& reduced, const QString& file);
  static void forget(QWebEngineProfile* profile, const QUrl& reduced);

  explicit ReducedPageScheme(QObject* parent) : QWebEngineUrlSchemeHandler(parent) {}
  void requestStarted(QWebEngineUrlRequestJob* job) override;

 private:
  Q_INVOKABLE void allow_url(const QUrl& reduced, const QString& file) { allowed_.append({reduced, file}); }
  Q_INVOKABLE void forget_url(const QUrl& reduced);

  QList<QPair<QUrl, QString>> allowed_;
};
