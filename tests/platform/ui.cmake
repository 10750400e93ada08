# The window kit: loading, events, properties, the skin, message boxes, the fatal start-up failures; the browser
# box with its web engine plugin. They run beside the program's plugin, which the kit looks for there.
find_package(Qt6 REQUIRED COMPONENTS Test WebEngineWidgets)

# Answers the message boxes of death-test children and writes them to standard error.
add_library(box_answerer STATIC ${CMAKE_CURRENT_LIST_DIR}/box_answerer.cpp)
target_include_directories(box_answerer PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(box_answerer PUBLIC Qt6::Widgets)

add_executable(window_kit_tests ${CMAKE_CURRENT_LIST_DIR}/window_kit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_kit_place_test.cpp ${CMAKE_CURRENT_LIST_DIR}/kit_test_main.cpp)
target_link_libraries(window_kit_tests PRIVATE platform_ui box_answerer Qt6::Test GTest::gtest)
set_target_properties(window_kit_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
gtest_discover_tests(window_kit_tests TEST_PREFIX "platform.window_kit."
  DISCOVERY_TIMEOUT 30 PROPERTIES ENVIRONMENT "ASAN_OPTIONS=${KIT_TEST_ASAN_OPTIONS}")

add_executable(browser_box_tests ${CMAKE_CURRENT_LIST_DIR}/browser_box_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_view_guard_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_memory_bound_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_recovery_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_process_peak.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kit_test_main.cpp)
target_link_libraries(browser_box_tests PRIVATE platform_ui guarded_page test_support Qt6::Test Qt6::WebEngineWidgets
  GTest::gtest)
set_target_properties(browser_box_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
add_dependencies(browser_box_tests browserbox)
gtest_discover_tests(browser_box_tests TEST_PREFIX "platform.browser_box."
  DISCOVERY_TIMEOUT 30 PROPERTIES ENVIRONMENT "ASAN_OPTIONS=${KIT_TEST_ASAN_OPTIONS}")

# The memory watch alone, on child processes of the test.
add_executable(page_memory_watch_tests ${CMAKE_CURRENT_LIST_DIR}/page_memory_watch_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_holder.cpp)
target_link_libraries(page_memory_watch_tests PRIVATE page_memory_watch GTest::gtest_main)
gtest_discover_tests(page_memory_watch_tests TEST_PREFIX "platform.page_memory_watch." DISCOVERY_TIMEOUT 30)

# The guarded page with the engine's pages in the test's own process.
add_executable(single_process_page_tests ${CMAKE_CURRENT_LIST_DIR}/single_process_page_test.cpp)
target_link_libraries(single_process_page_tests PRIVATE guarded_page test_support Qt6::Test Qt6::WebEngineWidgets
  GTest::gtest)
gtest_discover_tests(single_process_page_tests TEST_PREFIX "platform.single_process_page."
  DISCOVERY_TIMEOUT 30 PROPERTIES ENVIRONMENT "ASAN_OPTIONS=${KIT_TEST_ASAN_OPTIONS}")
