# The platform-free part of resume (command line, process-id list, record
# fields and row texts); built on every build so the host tests cover it.
if(NOT TARGET quellon_resume_core)
  add_library(quellon_resume_core STATIC
    ${CMAKE_SOURCE_DIR}/resume/command_line.cpp
    ${CMAKE_SOURCE_DIR}/resume/pid_list.cpp
    ${CMAKE_SOURCE_DIR}/resume/row_text.cpp
    ${CMAKE_SOURCE_DIR}/resume/suspect_line.cpp
    ${CMAKE_SOURCE_DIR}/resume/suspect_order.cpp
    ${CMAKE_SOURCE_DIR}/resume/suspended_columns.cpp)
  target_include_directories(quellon_resume_core PUBLIC ${CMAKE_SOURCE_DIR})
endif()
