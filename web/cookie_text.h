// The cookie text: name=value items separated by ";", and the merge of the cookies one response set into the
// cookie text of the requests before it. Names compare as exact bytes; an item ending in "=deleted" is a deleted
// cookie.
#pragma once

#include <string_view>

#include "text/text.h"

// Writes remove_all_spaces of both texts back into both variables, then leaves in `cookies` the new items, then
// the first old item of every name no new item has, less deleted items and repeats, joined by "; ". Returns a copy
// of the merged text.
Text merge_cookies(Text& cookies, Text& new_cookies);

// The item's name: the bytes before its first "=" (the whole item when it has none), trimmed at both ends.
Text cookie_name(std::string_view item);

// True when some item of the list has exactly this name.
bool has_cookie_named(const TextList& list, std::string_view name);

// The pieces of the text between separators, each at its first occurrence only, joined by the separator again.
Text join_unique(std::string_view text, std::string_view separator);

// The 1-based position of the first item equal to the text, or -1.
Pos find_in_list(const TextList& list, std::string_view text);
