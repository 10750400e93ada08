# The query's tests: its constants, the query end to end in the window kit against a stand-in site and against
# the bundled sample site, and the built program driven under Xvfb.
find_package(Qt6 REQUIRED COMPONENTS Widgets WebEngineWidgets)

add_executable(query_constants_test ${CMAKE_CURRENT_LIST_DIR}/query_constants_test.cpp)
target_link_libraries(query_constants_test PRIVATE app GTest::gtest_main)
gtest_discover_tests(query_constants_test)

# Tests inside the window kit share one main() with the main window loaded offscreen. They live beside the
# program, where the browser box finds its engine plugin.
add_library(query_test_window STATIC
  ${CMAKE_CURRENT_LIST_DIR}/query_test_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/query_fake_site.cpp)
target_link_libraries(query_test_window PUBLIC app test_support Qt6::WebEngineWidgets GTest::gtest)

# Qt's variables are set by the tests' main(), AddressSanitizer's defaults by query_test_window.cpp.
foreach(name query_run_test query_sample_site_test query_hostile_site_test)
  add_executable(${name} ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE query_test_window)
  target_compile_definitions(${name} PRIVATE QUERY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
  add_dependencies(${name} browserbox)
  gtest_discover_tests(${name} PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=${KIT_TEST_ASAN_OPTIONS}")
endforeach()
