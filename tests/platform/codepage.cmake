# Code page conversion layer.
add_executable(codepage_tests ${CMAKE_CURRENT_LIST_DIR}/codepage_test.cpp)
target_link_libraries(codepage_tests PRIVATE platform GTest::gtest_main)
gtest_discover_tests(codepage_tests TEST_PREFIX "platform.codepage.")
