// Conversion between the program's GBK texts and the UTF-8 that file names, command arguments and terminals use.
#pragma once

#include <string>
#include <string_view>

#include "text/text.h"

// The UTF-8 form of a GBK text.
std::string utf8_from_gbk(std::string_view gbk);

// The GBK form of a UTF-8 string; characters GBK lacks become "?".
Text gbk_from_utf8(std::string_view utf8);
