# Figures of the result view against reports that grow the page process past its bound (text alone, an inline
# picture, a picture without end), and of the next query's pictures after them. Not a test: run it by hand
# (view_recovery_figures.sh runs every case).
find_package(Qt6 REQUIRED COMPONENTS Widgets WebEngineWidgets Test)
add_executable(view_recovery_figures ${CMAKE_CURRENT_LIST_DIR}/view_recovery_figures.cpp
  ${PROJECT_SOURCE_DIR}/tests/platform/page_process_peak.cpp)
target_link_libraries(view_recovery_figures PRIVATE app page_memory_watch Qt6::WebEngineWidgets Qt6::Test)
target_compile_definitions(view_recovery_figures PRIVATE QUERY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_target_properties(view_recovery_figures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
add_dependencies(view_recovery_figures browserbox)
