# The program's start, its main window and layout, the version gate and the links; the executable.

# The hosts are compiled into the program as text constants, so they must be plain host[:port] names.
foreach(host_var TOOL_SITE_HOST EXPOSURE_SITE_HOST)
  if(NOT "${${host_var}}" MATCHES "^[A-Za-z0-9.-]+(:[0-9]+)?$")
    message(FATAL_ERROR "${host_var} must be a host name, optionally with :port (got '${${host_var}}')")
  endif()
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/site_hosts.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/app/site_hosts.h @ONLY)
target_include_directories(app PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/generated)

target_sources(app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/program_start.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_definition.cpp
  ${CMAKE_CURRENT_LIST_DIR}/layout_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_gate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/site_links.cpp)
target_link_libraries(app PUBLIC platform_ui platform text)
if(TARGET web)
  target_link_libraries(app PUBLIC web)
endif()

add_executable(tarnix ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(tarnix PRIVATE app)
set_target_properties(tarnix PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
# The browser box's engine is a plugin loaded from the program's folder.
add_dependencies(tarnix browserbox)
