# Run after a GoogleTest executable is linked (cmake -P): lists its test
# suites into OUT as `set(zv_entries ...)`, the --gtest_filter of each CTest
# entry, read by the CTest include file that zv_add_gtest writes: one entry per
# suite ("Suite.*"), or one per test ("Suite.Test") for the suites named in
# SPLIT (comma-separated; suites of many slow tests).
# Arguments: -DEXE=<executable> -DWORKDIR=<folder> -DOUT=<file> [-DSPLIT=<suites>].
cmake_minimum_required(VERSION 3.20)
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
string(REPLACE "," ";" split "${SPLIT}")
set(entries "")
if(status EQUAL 0)
  # Suite lines start in the first column and end with a dot, test lines are
  # indented; either may carry a "  # TypeParam = ..." comment.
  string(REPLACE ";" "" listing "${listing}")
  string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite IN_LIST split)
        list(APPEND entries "${suite}.*")
      endif()
    elseif(line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)$" AND suite IN_LIST split)
      list(APPEND entries "${suite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES entries)
endif()
if(NOT entries)
  # Nothing could be listed: one entry runs the whole executable, so its
  # failure shows in the test run.
  message(WARNING "${EXE} --gtest_list_tests failed (${status}): ${errors}")
  set(entries "*")
endif()
file(WRITE "${OUT}" "set(zv_entries \"${entries}\")\n")
