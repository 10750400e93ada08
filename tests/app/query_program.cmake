# The built program driven under Xvfb against the sample site. The program takes its sites when it is built, so
# the test runs a copy built from the program's own sources with both sites on the sample site at a loopback port
# (when that port is taken, the test moves the site and the copy to the next free one).
set(query_program_port 18473)

function(add_query_program_on_sample_site target port)
  set(TOOL_SITE_HOST "localhost:${port}")
  set(EXPOSURE_SITE_HOST "localhost:${port}")
  set(hosts_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_hosts)
  configure_file(${PROJECT_SOURCE_DIR}/app/site_hosts.h.in ${hosts_dir}/app/site_hosts.h @ONLY)
  get_target_property(app_sources app SOURCES)
  add_executable(${target} ${PROJECT_SOURCE_DIR}/app/main.cpp ${app_sources})
  target_include_directories(${target} BEFORE PRIVATE ${hosts_dir})
  target_link_libraries(${target} PRIVATE platform_ui platform text web)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
  add_dependencies(${target} browserbox)
endfunction()

if(TARGET app AND TARGET web)
  add_query_program_on_sample_site(tarnix_on_sample_site ${query_program_port})
  add_test(NAME QueryProgram.DrivenUnderXvfbAgainstTheSampleSite
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/query_program_test.sh $<TARGET_FILE:tarnix_on_sample_site>
                   ${query_program_port} ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/query_program_test)
  set_tests_properties(QueryProgram.DrivenUnderXvfbAgainstTheSampleSite PROPERTIES
    TIMEOUT 180
    # The web engine's library frees some objects through a base type of another size (see query_test_window.cpp).
    ENVIRONMENT "ASAN_OPTIONS=${KIT_TEST_ASAN_OPTIONS}:new_delete_type_mismatch=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endif()
