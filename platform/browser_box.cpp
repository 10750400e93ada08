/*
 * Hosts the web engine plugin's view inside a widget with no margins. The constructor loads the
 * plugin from the program's folder and asks it for a view, or shows a GBK warning naming the
 * library's path when that fails. set_address keeps the GBK text and, only when both engine and
 * view exist, has the engine load the URL that browser_box_url makes of it.
 */
#include "platform/browser_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QVBoxLayout>

#include "platform/browser_box_address.h"
#include "platform/browser_engine.h"
#include "platform/gbk_qstring.h"
#include "platform/window_kit.h"

static constexpr std::string_view kWarningCaption = "\xB8\xE6\xBE\xAF:";                       // 告警:
static constexpr std::string_view kMissingLibrary = "\xCE\xDE\xB7\xA8\xD4\xD8\xC8\xEB\xD6\xA7"  // 无法载入支
                                                    "\xB3\xD6\xBF\xE2\xA3\xBA";                 // 持库：

static QString engine_path() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(BROWSER_BOX_LIBRARY));
}

BrowserBox::BrowserBox(QWidget* parent) : QWidget(parent), loader_(engine_path()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The cast gives null when the library cannot be loaded or does not implement BrowserEngine.
  engine_ = qobject_cast<BrowserEngine*>(loader_.instance());
  if (engine_ == nullptr) {
    const Text name = gbk_from_qstring(QDir::toNativeSeparators(engine_path()));
    message_box(Text(kMissingLibrary) + name, kBoxIconWarning, kWarningCaption);
    // Returning leaves engine_ and view_ null, so set_address then only stores the address.
    return;
  }
  view_ = engine_->create_view(this);
  layout->addWidget(view_);
}

BrowserBox::~BrowserBox() {
  // The view goes before the plugin that made it.
  delete view_.data();
}

void BrowserBox::set_address(std::string_view address) {
  address_ = Text(address);
  if (engine_ != nullptr && view_ != nullptr) engine_->load(view_, browser_box_url(qstring_from_gbk(address)));
}
