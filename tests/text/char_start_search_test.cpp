// The fast searches against a walk one character at a time, over many small random texts.
#include <gtest/gtest.h>

#include "slow_reference.h"
#include "text/text_between.h"
#include "text/text_ops.h"

namespace {

TEST(CharStartSearch, FindTextMatchesCharacterWalk) {
  std::mt19937 random(1234);
  for (int round = 0; round < 20000; ++round) {
    const Text text = random_text(random, 40);
    const Text needle = random_text(random, 3);
    const Pos start = static_cast<Pos>(random() % 44) - 2;
    for (const bool nocase : {false, true})
      ASSERT_EQ(find_text(text, needle, start, nocase), slow_find_text(text, needle, start, nocase))
          << "text \"" << text << "\" needle \"" << needle << "\" start " << start << " nocase " << nocase;
  }
}

TEST(CharStartSearch, LongTextsFindTheSameAsCharacterWalk) {
  // Long runs of high bytes and letters in front of a match exercise the word-wise scan and the run walk.
  std::mt19937 random(99);
  for (int round = 0; round < 300; ++round) {
    const Text text = random_text(random, 3000);
    const Text needle = random_text(random, 4);
    for (const bool nocase : {false, true}) {
      Pos at = 1;
      while (true) {
        const Pos fast = find_text(text, needle.empty() ? "a" : needle, at, nocase);
        ASSERT_EQ(fast, slow_find_text(text, needle.empty() ? "a" : needle, at, nocase));
        if (fast == -1) break;
        at = fast + 1;
      }
    }
  }
}

TEST(CharStartSearch, ReplaceAllNocaseMatchesLiteralLoop) {
  std::mt19937 random(42);
  for (int round = 0; round < 20000; ++round) {
    const Text text = random_text(random, 40);
    const Text pattern = random_text(random, 3);
    const Text replacement = random_text(random, 4);
    ASSERT_EQ(replace_all_nocase(text, pattern, replacement),
              slow_replace_all_nocase(text, pattern, replacement))
        << "text \"" << text << "\" pattern \"" << pattern << "\" replacement \"" << replacement << '"';
  }
}

}  // namespace
