# Figures of one query against a hostile report page (trickling, endless, slow header lines, a redirect to a name
# whose look-up hangs): time from the click to the page shown and peak resident memory, one case per run. Not a
# test: run it by hand.
find_package(Qt6 REQUIRED COMPONENTS Widgets WebEngineWidgets)
add_executable(hostile_query_figures ${CMAKE_CURRENT_LIST_DIR}/hostile_query_figures.cpp)
if(NOT TARGET test_slow_lookup)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/support ${CMAKE_CURRENT_BINARY_DIR}/support)
endif()
target_link_libraries(hostile_query_figures PRIVATE app test_slow_lookup Qt6::WebEngineWidgets)
target_compile_definitions(hostile_query_figures PRIVATE QUERY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_target_properties(hostile_query_figures PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
add_dependencies(hostile_query_figures browserbox)
