# Start time and memory of the program's window beside a bare frameless window with one web view
# (window_start_bench.py runs both under Xvfb).
find_package(Qt6 REQUIRED COMPONENTS Widgets WebEngineWidgets)
add_executable(bare_web_window ${CMAKE_CURRENT_LIST_DIR}/bare_web_window.cpp)
target_link_libraries(bare_web_window PRIVATE Qt6::Widgets Qt6::WebEngineWidgets)
set_target_properties(bare_web_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
