# The record store core: CRC-64, string pool, case-insensitive list, store mutex
# and record store. Platform-free apart from the mutex, so all three builds have it.
add_library(quellon_store STATIC
  ${CMAKE_CURRENT_LIST_DIR}/mok_crc64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zero_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/slot_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mok_fast_strings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mok_fs_string_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/db_mutex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mok_db.cpp)
target_link_libraries(quellon_store PUBLIC quellon_core)
if(NOT WIN32)
  find_package(Threads REQUIRED)
  target_link_libraries(quellon_store PUBLIC Threads::Threads)
endif()
