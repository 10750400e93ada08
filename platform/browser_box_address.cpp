#include "platform/browser_box_address.h"

#include <QFileInfo>

QUrl browser_box_url(const QString& address) {
  const QFileInfo file(address);
  if (!address.isEmpty() && file.isFile()) return QUrl::fromLocalFile(file.absoluteFilePath());
  return QUrl::fromUserInput(address);
}
