/*
 * Converts both ways by calling the code-page functions twice: the first call, with a destination
 * size of 0, measures the result, and the second fills a buffer of exactly that size.
 */
#include "platform/gbk_qstring.h"

#include "platform/codepage.h"

QString qstring_from_gbk(std::string_view gbk) {
  if (gbk.empty()) return {};
  const int len = static_cast<int>(gbk.size());
  const int units = multi_byte_to_wide_char(kCpGbk, 0, gbk.data(), len, nullptr, 0);
  if (units <= 0) return QString::fromLatin1(gbk.data(), len);  // converter unavailable: keep ASCII readable
  QString out(units, QChar(0));
  const int done = multi_byte_to_wide_char(kCpGbk, 0, gbk.data(), len, reinterpret_cast<char16_t*>(out.data()), units);
  // When the filling call fails, done is 0 and the string becomes empty rather than keeping its
  // zero filler.
  out.resize(done);
  return out;
}

Text gbk_from_qstring(const QString& s) {
  if (s.isEmpty()) return {};
  const auto* src = reinterpret_cast<const char16_t*>(s.utf16());
  const int len = static_cast<int>(s.size());
  const int bytes = wide_char_to_multi_byte(kCpGbk, 0, src, len, nullptr, 0);
  if (bytes <= 0) return {};
  Text out(static_cast<std::size_t>(bytes), '\0');
  const int done = wide_char_to_multi_byte(kCpGbk, 0, src, len, out.data(), bytes);
  // A failed second call returns 0, so the text becomes empty instead of keeping zero bytes it
  // never wrote.
  out.resize(static_cast<std::size_t>(done > 0 ? done : 0));
  // A text never holds a zero byte.
  const auto zero = out.find('\0');
  if (zero != Text::npos) out.resize(zero);
  return out;
}
