// Test main for the tests that run the window kit in-process: no display is needed (Qt draws offscreen, the web
// engine without GPU), and death tests re-run the binary, since a GUI process runs other threads.
#include <cstdlib>
#include <gtest/gtest.h>

// The prebuilt web engine frees some of its own objects with a sized delete that AddressSanitizer misreads as a
// type mismatch when a page goes; every other check stays on. Read only in sanitizer builds.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
  ::testing::InitGoogleTest(&argc, argv);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  return RUN_ALL_TESTS();
}
