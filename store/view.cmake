# The list binding and the progress window (Windows only: they sit on the UI layer).
add_library(quellon_store_view STATIC
  ${CMAKE_CURRENT_LIST_DIR}/mok_db_view.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress.cpp)
target_link_libraries(quellon_store_view PUBLIC quellon_store quellon_ui)
