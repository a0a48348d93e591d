# Test helpers. Windows-side tests run under wine64 through the harness
# (tests/harness): one private prefix, wineserver and Xvfb display per test run,
# set up and torn down by the CTest fixture "wine".

set(QUELLON_HARNESS_DIR ${CMAKE_BINARY_DIR}/wine-harness)
set(QUELLON_HARNESS ${CMAKE_SOURCE_DIR}/tests/harness/wine-harness)

if(CMAKE_CROSSCOMPILING AND WIN32)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/tests/harness/wine-run ${QUELLON_HARNESS_DIR})
endif()

# GoogleTest from Debian's sources, built with this build's compiler.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# quellon_test(NAME SOURCES ... [LIBS ...] [GUI]): a GoogleTest program, run as one CTest test.
function(quellon_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  if(WIN32)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 600)
    if(T_GUI)
      # Tests that need the X focus or the screen to themselves.
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK x_display)
    endif()
  endif()
endfunction()

# quellon_script_test(NAME SCRIPT [ARGS ...]): a test driven from the Linux side
# (xdotool, probes). The script gets the harness folder and the program folder
# as its first two arguments, then ARGS.
function(quellon_script_test name script)
  add_test(NAME ${name}
           COMMAND bash ${script} ${QUELLON_HARNESS_DIR} ${CMAKE_BINARY_DIR}/bin ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK x_display TIMEOUT 900)
endfunction()
