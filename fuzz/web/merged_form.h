// The shape every merged cookie text has, checked by the fuzz targets.
#pragma once

#include "text/text_ops.h"
#include "web/cookie_text.h"

// Items separated by "; ", no other space, no deleted item, no item twice.
inline bool is_merged_form(const Text& merged) {
  TextList seen;
  for (const Text& item : split_text(merged, "; ")) {
    if (find_text(item, " ") != kNotFound || find_in_list(seen, item) != kNotFound) return false;
    if (text_right(item, 8) == "=deleted") return false;
    seen.push_back(item);
  }
  return true;
}
