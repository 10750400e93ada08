// Conversion between the program's GBK texts and Qt's UTF-16 strings.
#pragma once

#include <QString>
#include <string_view>

#include "text/text.h"

QString qstring_from_gbk(std::string_view gbk);
// Characters GBK lacks become "?".
Text gbk_from_qstring(const QString& s);
