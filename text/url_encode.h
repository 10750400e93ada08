// Percent-encoding of a text for the query of a URL.
#pragma once

#include "text/text.h"

// Every byte as "%" and two uppercase hexadecimal digits; with keep_safe, "-", ".", digits and ASCII letters stay as
// they are. With utf8, the bytes of the text's UTF-8 form are encoded instead of its GBK bytes. Empty text: empty.
Text url_encode(const Text& text, bool keep_safe = false, bool utf8 = false);
