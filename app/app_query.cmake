# The query: its constants, the exposure site's addresses and the click handler of "快速查询".
target_sources(app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/query_site.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_query.cpp)
