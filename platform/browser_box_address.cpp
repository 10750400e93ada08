#include "platform/browser_box_address.h"

#include <QDir>
#include <QFileInfo>

// "scheme:" at the start, the scheme being a letter and then letters, digits, "+", "-" or ".".
static bool has_url_scheme(const QString& address) {
  auto letter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
  if (address.isEmpty() || !letter(address[0])) return false;
  for (qsizetype i = 1; i < address.size(); ++i) {
    const QChar c = address[i];
    if (c == u':') return true;
    if (!letter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.') return false;
  }
  return false;
}

QUrl browser_box_url(const QString& address) {
  if (address.isEmpty()) return {};
  // An existing file wins even when its name reads like an address.
  const QFileInfo file(address);
  if (file.isFile()) return QUrl::fromLocalFile(file.absoluteFilePath());
  if (has_url_scheme(address)) return QUrl::fromUserInput(address);
  return QUrl::fromLocalFile(QDir::current().absoluteFilePath(address));
}
