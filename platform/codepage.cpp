#include "platform/codepage.h"

int multi_byte_to_wide_char(unsigned, unsigned, const char*, int, char16_t*, int) { return 0; }

int wide_char_to_multi_byte(unsigned, unsigned, const char16_t*, int, char*, int) { return 0; }
