// merge_cookies on any two cookie texts: both variables come back spaceless, the result equals the first and has
// the merged form.
#include <cstdlib>

#include "fuzz/web/fuzz_input.h"
#include "fuzz/web/merged_form.h"
#include "text/text_ops.h"
#include "web/cookie_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Text cookies = fuzz_piece(data, size, 0);
  Text new_cookies = fuzz_piece(data, size, 1);
  const Text expected_new = remove_all_spaces(new_cookies);
  const Text merged = merge_cookies(cookies, new_cookies);
  if (merged != cookies || new_cookies != expected_new) std::abort();
  if (!is_merged_form(merged)) std::abort();
  return 0;
}
