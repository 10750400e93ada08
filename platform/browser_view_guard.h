// The page behind the browser box's view. The result page is a report that anyone may post on a public site, so
// nothing in it may move the view, frame another document or reach a local file: the view shows what the program
// writes to the box, that page's pictures and other resources from the web, and where the user's own clicks on
// links and forms lead, over http and https only. Scripts stay off. When what a page loads grows the engine's page
// process past a bound, that process is ended and the program's page comes back with its text alone, so that a
// picture, style sheet or font that never ends cannot fill the memory.
#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <cstdint>

#include "platform/page_memory_watch.h"

class GuardedPage : public QWebEnginePage {
  Q_OBJECT

 public:
  explicit GuardedPage(QObject* parent);
  // Loads an address that the program wrote to the box; the one way a local file becomes the page.
  void load_for_program(const QUrl& url);
  // The address the program loaded last: the only local file that may be fetched, and only as the page.
  const QUrl& program_url() const { return program_url_; }
  // The page shown is the program's page without any of its resources, after the memory watch ended its process.
  bool text_only() const { return text_only_; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

 private:
  void on_process_ended();

  // How many page processes the watch had ended when the program last loaded a page of its own, and when the page
  // last took one of those ends in hand.
  std::uint64_t ended_before_program_load_ = 0;
  std::uint64_t ended_handled_ = 0;
  QUrl program_url_;
  bool text_only_ = false;
  // A link or form the user chose is loading: the server's redirects of it go on, a page's own refresh does not.
  bool user_navigation_ = false;
  // Last: its thread stops before the members it reports to go.
  PageMemoryWatch memory_watch_;
};
