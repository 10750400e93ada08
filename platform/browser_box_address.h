// What the browser box loads for an address written to it.
#pragma once

#include <QString>
#include <QUrl>

// An existing local file is loaded as that file; any other text as an address.
QUrl browser_box_url(const QString& address);
