/*
 * Merges cookie texts in one pass: both are stripped of spaces and split at ";", the new items are
 * kept, and old items are added only for names not yet present. Deleted items and exact repeats
 * are then dropped, and the rest is joined by "; ".
 */
#include "web/cookie_text.h"

#include "text/text_ops.h"

static constexpr std::string_view kCookieSeparator = ";";
static constexpr std::string_view kMergedSeparator = "; ";
static constexpr std::string_view kDeletedMark = "=deleted";

Text merge_cookies(Text& cookies, Text& new_cookies) {
  cookies = remove_all_spaces(cookies);
  new_cookies = remove_all_spaces(new_cookies);
  const TextList old_list = split_text(cookies, kCookieSeparator);
  TextList new_list = split_text(new_cookies, kCookieSeparator);

  // A new item beats every old item of its name; among the old items the first of each name is the only one that
  // gets in, because the lookup also sees the old items appended before it.
  for (const Text& old_item : old_list) {
    // Example: old "a=1;b=2" and new "a=3;c=deleted" give the list a=3, c=deleted, b=2, and the
    // merged result is "a=3; b=2".
    if (!has_cookie_named(new_list, cookie_name(old_item))) new_list.push_back(old_item);
  }

  cookies.clear();
  for (const Text& item : new_list) {
    if (compare_texts(text_right(item, static_cast<Pos>(kDeletedMark.size())), kDeletedMark) != 0) {
      cookies += item;
      cookies += kMergedSeparator;
    }
  }
  // Cuts the trailing "; ". When no item survived, the length is negative and text_left gives the
  // empty text.
  cookies = text_left(cookies, text_byte_count(cookies) - static_cast<Pos>(kMergedSeparator.size()));
  cookies = join_unique(cookies, kMergedSeparator);
  return cookies;
}

Text cookie_name(std::string_view item) {
  const Pos equals = find_text(item, "=");
  return trim_both_ends(equals == kNotFound ? Text(item) : text_left(item, equals - 1));
}

bool has_cookie_named(const TextList& list, std::string_view name) {
  for (const Text& item : list) {
    if (compare_texts(cookie_name(item), name) == 0) return true;
  }
  return false;
}

Text join_unique(std::string_view text, std::string_view separator) {
  TextList seen;
  Text result;
  for (const Text& piece : split_text(text, separator)) {
    if (find_in_list(seen, piece) == kNotFound) {
      seen.push_back(piece);
      result += piece;
      result += separator;
    }
  }
  // Cuts the last separator the same way; an empty text gives no piece and so an empty result.
  return text_left(result, text_byte_count(result) - text_byte_count(separator));
}

Pos find_in_list(const TextList& list, std::string_view text) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (compare_texts(list[i], text) == 0) return static_cast<Pos>(i) + 1;
  }
  return kNotFound;
}
