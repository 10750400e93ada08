# The main window (start, layout, links) in-process, and the version gate in death-test children that start the
# program as its start routine does; the built program on Xvfb, its boxes answered with xdotool.
find_package(Qt6 REQUIRED COMPONENTS Test)

add_library(app_window_test_support STATIC ${CMAKE_CURRENT_LIST_DIR}/fake_url_handler.cpp)
target_include_directories(app_window_test_support PUBLIC ${PROJECT_SOURCE_DIR})

add_executable(main_window_tests ${CMAKE_CURRENT_LIST_DIR}/main_window_test.cpp
  ${PROJECT_SOURCE_DIR}/tests/platform/kit_test_main.cpp)
target_link_libraries(main_window_tests PRIVATE app app_window_test_support test_support Qt6::Test GTest::gtest)
set_target_properties(main_window_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
add_dependencies(main_window_tests browserbox)
gtest_discover_tests(main_window_tests TEST_PREFIX "app.main_window."
  DISCOVERY_TIMEOUT 30 PROPERTIES ENVIRONMENT "ASAN_OPTIONS=${KIT_TEST_ASAN_OPTIONS}")

add_executable(version_gate_tests ${CMAKE_CURRENT_LIST_DIR}/version_gate_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gate_child.cpp ${PROJECT_SOURCE_DIR}/tests/platform/kit_test_main.cpp)
target_link_libraries(version_gate_tests PRIVATE app app_window_test_support box_answerer test_support GTest::gtest)
set_target_properties(version_gate_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
add_dependencies(version_gate_tests browserbox)
gtest_discover_tests(version_gate_tests TEST_PREFIX "app.version_gate."
  DISCOVERY_TIMEOUT 30 PROPERTIES ENVIRONMENT "ASAN_OPTIONS=${KIT_TEST_ASAN_OPTIONS}")

# The same start from a folder without the browser plugin.
add_executable(version_gate_alone_tests ${CMAKE_CURRENT_LIST_DIR}/version_gate_alone_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gate_child.cpp ${PROJECT_SOURCE_DIR}/tests/platform/kit_test_main.cpp)
target_link_libraries(version_gate_alone_tests PRIVATE app app_window_test_support box_answerer test_support
  GTest::gtest)
target_compile_definitions(version_gate_alone_tests PRIVATE BROWSER_BOX_LIBRARY="$<TARGET_FILE_NAME:browserbox>")
set_target_properties(version_gate_alone_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/alone)
gtest_discover_tests(version_gate_alone_tests TEST_PREFIX "app.version_gate."
  DISCOVERY_TIMEOUT 30 PROPERTIES ENVIRONMENT "ASAN_OPTIONS=${KIT_TEST_ASAN_OPTIONS}")

# The built program alone in a folder, without its browser plugin, on Xvfb: its boxes are found and answered with
# xdotool.
add_test(NAME app.version_gate.ProgramAloneWarnsOfItsPluginThenTakesTheUpdatePath
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/program_alone_test.sh $<TARGET_FILE:tarnix> "http://${TOOL_SITE_HOST}/"
                 ${CMAKE_CURRENT_BINARY_DIR}/program_alone_test)
set_tests_properties(app.version_gate.ProgramAloneWarnsOfItsPluginThenTakesTheUpdatePath PROPERTIES
  TIMEOUT 180
  # The web engine's library frees some objects through a base type of another size (see query_test_window.cpp).
  ENVIRONMENT "ASAN_OPTIONS=${KIT_TEST_ASAN_OPTIONS}:new_delete_type_mismatch=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
