// The page behind the browser box's view. The result page is a report that anyone may post on a public site, so
// nothing in it may move the view, frame another document or reach a local file: the view shows what the program
// writes to the box, that page's pictures and other resources from the web, and where the user's own clicks on
// links and forms lead, over http and https only. Scripts stay off.
//
// When a page grows the engine's page process past a bound, the memory watch ends that process. The end counts
// against the page the process held: an older page than the program's newest is simply followed by the newest,
// whole. The program's newest page itself comes back once in a reduced form that loads nothing (its text alone);
// if even that passes the bound, a short notice of the program's own takes its place and nothing more loads until
// the program's next page or the user's own click.
#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <cstdint>

#include "platform/page_memory_watch.h"

// Far above a page of text and chat screenshots; a picture that never ends passes it within seconds. At a loopback's
// speed a picture adds about a hundred megabytes between two looks.
inline constexpr PageMemoryBound kPageMemoryBound{std::int64_t{1} << 30, std::chrono::milliseconds(250)};

class GuardedPage : public QWebEnginePage {
  Q_OBJECT

 public:
  // How the program's newest page is shown.
  enum class Form { kWhole, kReduced, kNotice };

  explicit GuardedPage(QObject* parent, PageMemoryBound bound = kPageMemoryBound);
  ~GuardedPage() override;

  // Loads an address that the program wrote to the box, whole; the one way a local file becomes the page.
  void load_for_program(const QUrl& url);
  // The address of the program's newest page, as the engine loads it: a local file's address carries the number of
  // the load, so that the page the engine shows can be told from an earlier load of the same file.
  const QUrl& program_url() const { return program_url_; }
  Form form() const { return form_; }
  // The page itself may load, but none of its resources.
  bool is_page_itself(const QUrl& url) const;
  bool blocks_resources() const { return form_ != Form::kWhole; }

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool is_main_frame) override;

 private:
  // The reduced form of the program's newest page, once it has one.
  bool is_reduced_page(const QUrl& url) const;
  void on_process_ended();
  void stop_loads();
  void show_program_page();
  // The user chose where the view goes: the program's page, when it is there, shows in `form`.
  void user_moved_on(Form form);
  void set_reduced_url(const QUrl& url);

  std::uint64_t program_loads_ = 0;
  QUrl program_url_;
  // The reduced form's address of the newest page, allowed by the handler that serves it; empty until needed.
  QUrl reduced_url_;
  Form form_ = Form::kWhole;
  // How many page processes the watch had ended when the page last took them in hand.
  std::uint64_t ended_handled_ = 0;
  // Ends of other pages than the program's since its last load or the user's last choice.
  int others_ended_ = 0;
  // A link or form the user chose is loading: the server's redirects of it go on, a page's own refresh does not.
  bool user_navigation_ = false;
  // Last: its thread stops before the members it reports to go.
  PageMemoryWatch memory_watch_;
};
