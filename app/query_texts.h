// The texts that the query writes into the result page, and the page's file name.
#pragma once

#include <string_view>

// 正在查询中，请耐心等待查询结果...
inline constexpr std::string_view waiting_text =
    "\xD5\xFD\xD4\xDA\xB2\xE9\xD1\xAF\xD6\xD0\xA3\xAC\xC7\xEB\xC4\xCD\xD0\xC4\xB5\xC8\xB4\xFD\xB2\xE9\xD1\xAF"
    "\xBD\xE1\xB9\xFB"
    "...";
static_assert(waiting_text.size() == 33);

// 该用户还没有在本平台曝光过！
inline constexpr std::string_view fallback_text =
    "\xB8\xC3\xD3\xC3\xBB\xA7\xBB\xB9\xC3\xBB\xD3\xD0\xD4\xDA\xB1\xBE\xC6\xBD\xCC\xA8\xC6\xD8\xB9\xE2\xB9\xFD"
    "\xA3\xA1";
static_assert(fallback_text.size() == 28);

inline constexpr std::string_view result_file_name = "1.htm";

// The opening of a picture tag in a report body, matched without regard to case.
inline constexpr std::string_view picture_tag = "<img src=\"";
