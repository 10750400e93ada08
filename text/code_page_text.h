// Texts between code pages by way of UTF-16. Buffers are always sized with the ANSI code page (936), whatever code
// page converts; a UTF-16 byte set holds two bytes per unit, low byte first, ended by a zero unit.
#pragma once

#include "platform/codepage.h"
#include "text/text.h"

// The UTF-16 form of a text in code_page (default UTF-8), in a byte set of twice the units the text and its
// terminator need in the ANSI code page; units behind the converted ones are zero. The empty text gives two zero
// bytes.
ByteSet multibyte_to_utf16(const Text& text, unsigned code_page = kCpUtf8);

// The text in code_page (default: the ANSI code page) of the UTF-16 units up to the first zero unit, or up to the
// end of a byte set that has none. The buffer holds twice the bytes that the ANSI code page needs; a result that does
// not fit is the part of it that does. The empty byte set gives the empty text.
Text utf16_to_multibyte(const ByteSet& utf16, unsigned code_page = kCpAnsi);

// The UTF-8 form of a GBK text.
Text gbk_to_utf8(const Text& text);
