# Time from the click on "快速查询" to the result page loaded in the view, against the sample site, beside the
# floor: three bare libcurl POSTs to the same site and a bare web view loading the same result file.
find_package(Qt6 REQUIRED COMPONENTS Widgets WebEngineWidgets)
pkg_check_modules(QUERY_BENCH_CURL REQUIRED IMPORTED_TARGET libcurl)
add_executable(query_bench ${CMAKE_CURRENT_LIST_DIR}/query_bench.cpp)
target_link_libraries(query_bench PRIVATE app Qt6::WebEngineWidgets PkgConfig::QUERY_BENCH_CURL benchmark::benchmark)
target_compile_definitions(query_bench PRIVATE QUERY_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_target_properties(query_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
add_dependencies(query_bench browserbox)
