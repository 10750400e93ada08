# Included from platform/CMakeLists.txt: the shell and the version read (Qt-free, in `platform`), the window kit
# (`platform_ui`, Qt Widgets) and the browser box's web engine (`browserbox`, a plugin loaded at run time).

target_sources(platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_spawn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_read_bytes.cpp)
# open_url reaps the URL handler on a thread of its own.
find_package(Threads REQUIRED)
target_link_libraries(platform PUBLIC Threads::Threads)

find_package(Qt6 REQUIRED COMPONENTS Widgets WebEngineCore WebEngineWidgets)

# The program, its plugin and the tests that load the plugin share one folder, since the plugin is looked for
# beside the running program.
set(KIT_BIN_DIR ${PROJECT_BINARY_DIR}/bin CACHE INTERNAL "folder of the program and its browser plugin")

add_library(platform_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/window_kit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_kit_properties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_kit_message_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_kit_runtime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_kit_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_kit_controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_kit_skin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_kit_caption_button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/browser_box_address.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gbk_qstring.cpp)
set_target_properties(platform_ui PROPERTIES AUTOMOC ON)
target_include_directories(platform_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_ui PUBLIC platform Qt6::Widgets)
target_compile_definitions(platform_ui PRIVATE
  BROWSER_BOX_LIBRARY="$<TARGET_FILE_NAME:browserbox>")

# The memory watch on the engine's page process (no Qt), and the guarded page that the plugin's view shows; both
# apart from the plugin, for the tests that give them a bound of their own.
add_library(page_memory_watch STATIC
  ${CMAKE_CURRENT_LIST_DIR}/page_memory_watch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process_handle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/process_memory.cpp)
set_target_properties(page_memory_watch PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(page_memory_watch PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(page_memory_watch PUBLIC Threads::Threads)

add_library(guarded_page STATIC
  ${CMAKE_CURRENT_LIST_DIR}/browser_view_guard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reduced_page_scheme.cpp)
set_target_properties(guarded_page PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
target_include_directories(guarded_page PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(guarded_page PUBLIC page_memory_watch Qt6::WebEngineCore)

add_library(browserbox MODULE ${CMAKE_CURRENT_LIST_DIR}/browser_box_engine.cpp)
set_target_properties(browserbox PROPERTIES AUTOMOC ON LIBRARY_OUTPUT_DIRECTORY ${KIT_BIN_DIR})
target_include_directories(browserbox PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(browserbox PRIVATE guarded_page Qt6::WebEngineWidgets)
add_dependencies(platform_ui browserbox)
