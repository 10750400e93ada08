// The page behind the browser box's view. The result page is a report that anyone may post on a public site, so
// nothing in it may move the view, frame another document or reach a local file: the view shows what the program
// writes to the box, that page's pictures and other resources from the web, and where the user's own clicks on
// links and forms lead, over http and https only. Scripts stay off. A page whose pictures grow the engine's page
// process past a bound is stopped, so that a picture that never ends cannot fill the memory.
#pragma once

#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>

class GuardedPage : public QWebEnginePage {
  Q_OBJECT

 public:
  explicit GuardedPage(QObject* parent);
  // Loads an address that the program wrote to the box; the one way a local file becomes the page.
  void load_for_program(const QUrl& url);
  // The address the program loaded last: the only local file that may be fetched, and only as the page.
  const QUrl& program_url() const { return program_url_; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

 private:
  void stop_when_too_large();

  QTimer memory_watch_;
  QUrl program_url_;
  // A link or form the user chose is loading: the server's redirects of it go on, a page's own refresh does not.
  bool user_navigation_ = false;
};
