# The shell (temporary folder, file writing, opening an address) and the version read.
add_executable(shell_tests ${CMAKE_CURRENT_LIST_DIR}/shell_test.cpp)
target_link_libraries(shell_tests PRIVATE platform GTest::gtest_main)
gtest_discover_tests(shell_tests TEST_PREFIX "platform.shell.")

add_executable(http_read_bytes_tests ${CMAKE_CURRENT_LIST_DIR}/http_read_bytes_test.cpp)
target_link_libraries(http_read_bytes_tests PRIVATE platform test_support GTest::gtest_main)
gtest_discover_tests(http_read_bytes_tests TEST_PREFIX "platform.http_read_bytes.")
