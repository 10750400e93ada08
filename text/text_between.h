// Cutting a text between two markers, and replacing every occurrence of a pattern without regard to case.
#pragma once

#include "text/text.h"

// The bytes between the first start marker at or after byte start_pos (1 or less: byte 1) and the next end marker
// after it; the empty text when either marker is missing. In both markers "#引号" stands for a double quote.
// nocase folds the ASCII letters of both markers.
Text text_between(std::string_view text, std::string_view start_marker, std::string_view end_marker, Pos start_pos = 0,
                  bool nocase = false);

// The text with every occurrence of pattern (ASCII letters in either case, at a character start) replaced by
// replacement, left to right; inserted text is never searched again. An empty pattern gives an unchanged copy.
Text replace_all_nocase(std::string_view text, std::string_view pattern, std::string_view replacement);
