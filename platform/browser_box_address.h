// What the browser box loads for an address written to it.
#pragma once

#include <QString>
#include <QUrl>

// A text with a URL scheme ("http://...") is loaded as that address; any other text is a path to a local file,
// absolute or relative to the current folder, whether or not the file exists, so that a file name such as "1.htm"
// is never taken for a host.
QUrl browser_box_url(const QString& address);
