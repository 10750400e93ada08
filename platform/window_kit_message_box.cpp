// Message boxes and the fatal start-up failures.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/gbk_qstring.h"
#include "platform/shell_text.h"
#include "platform/window_kit.h"

static constexpr std::string_view kFatalCaption = "\xB4\xED\xCE\xF3";  // 错误
static constexpr std::string_view kFatalLead =
    "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!\r\n\r\n"  // 运行时出错!
    "\xB4\xED\xCE\xF3\xD0\xC5\xCF\xA2\xA3\xBA";          // 错误信息：

using BoxButtons = std::vector<std::pair<QMessageBox::StandardButton, int>>;

// The style's low four bits choose the buttons, and each button is paired with the result the
// program receives for it; any unlisted value gives a lone OK. Order matters because the first
// entry is the answer when no box can be shown: a Yes/No style without an application object
// yields kBoxResultYes.
static BoxButtons buttons_for(int style) {
  using B = QMessageBox;
  switch (style & 0xF) {
    case kBoxOkCancel: return {{B::Ok, kBoxResultOk}, {B::Cancel, kBoxResultCancel}};
    case kBoxAbortRetryIgnore:
      return {{B::Abort, kBoxResultAbort}, {B::Retry, kBoxResultRetry}, {B::Ignore, kBoxResultIgnore}};
    case kBoxYesNoCancel: return {{B::Yes, kBoxResultYes}, {B::No, kBoxResultNo}, {B::Cancel, kBoxResultCancel}};
    case kBoxYesNo: return {{B::Yes, kBoxResultYes}, {B::No, kBoxResultNo}};
    case kBoxRetryCancel: return {{B::Retry, kBoxResultRetry}, {B::Cancel, kBoxResultCancel}};
    default: return {{B::Ok, kBoxResultOk}};
  }
}

// The icon comes from the next four bits, separately from the buttons, so a style may combine any
// button set with any icon; unlisted values show no icon.
static QMessageBox::Icon icon_for(int style) {
  switch (style & 0xF0) {
    case kBoxIconStop: return QMessageBox::Critical;
    case kBoxIconQuestion: return QMessageBox::Question;
    case kBoxIconWarning: return QMessageBox::Warning;
    case kBoxIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// Flushing right away lets the line reach standard error even if the program exits straight after.
static void write_stderr_line(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// Caption and text arrive as GBK and are converted for display or for the UTF-8 standard error
// line; the return value is one of the kBoxResult codes paired with the buttons.
int message_box(std::string_view text, int style, std::string_view caption) {
  const BoxButtons buttons = buttons_for(style);
  // Without an application object there is nowhere to show the box: it goes to standard error.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    write_stderr_line("message box [" + utf8_from_gbk(caption) + "] " + utf8_from_gbk(text));
    return buttons.front().second;
  }
  QMessageBox box(icon_for(style), qstring_from_gbk(caption), qstring_from_gbk(text));
  for (const auto& [button, result] : buttons) box.addButton(button);
  box.setWindowModality(Qt::ApplicationModal);
  if (style & kBoxSystemModal) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.exec();
  // The clicked standard button is matched back to its result code.
  const auto clicked = box.standardButton(box.clickedButton());
  for (const auto& [button, result] : buttons) {
    if (button == clicked) return result;
  }
  // Closed without a button: Cancel where there is one, else the only button.
  for (const auto& [button, result] : buttons) {
    if (result == kBoxResultCancel) return result;
  }
  return buttons.front().second;
}

// Shows a single-button stop box, then ends the program with -1 through end_program, which exits,
// so this call does not return.
void fail_start(std::string_view message) {
  const Text text = Text(kFatalLead) + Text(message) + "\r\n";
  message_box(text, kBoxOk | kBoxIconStop, kFatalCaption);
  end_program(-1);
}
