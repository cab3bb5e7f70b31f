# Run after a GoogleTest executable is linked (cmake -P): lists its test
# suites into OUT as `set(zv_entries ...)`, the --gtest_filter of each CTest
# entry, read by the CTest include file that zv_add_gtest writes:
# - a suite named in SPLIT (comma-separated; suites of many slow tests) gets
#   one entry per test ("Suite.Test");
# - a suite named in the file ALONE (lines "<executable>.<Suite>": suites
#   that take many seconds of processor time) gets one entry ("Suite.*");
# - the other suites are light: consecutive ones share an entry
#   ("A.*:B.*:C.*", named <executable>.A+B+C), up to kGroupSuites suites and
#   kGroupTests tests. Every sanitized process costs about half a second of
#   processor time before and after its tests (start, leak check at exit),
#   which one entry per light suite paid hundreds of times.
# Arguments: -DEXE=<executable> -DWORKDIR=<folder> -DOUT=<file> [-DSPLIT=<suites>] [-DALONE=<file>].
cmake_minimum_required(VERSION 3.20)
set(kGroupSuites 10)
set(kGroupTests 100)
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
string(REPLACE "," ";" split "${SPLIT}")
get_filename_component(program "${EXE}" NAME_WE)
set(alone "")
if(ALONE AND EXISTS "${ALONE}")
  file(STRINGS "${ALONE}" alone_lines REGEX "^${program}[.]")
  foreach(line IN LISTS alone_lines)
    string(REGEX REPLACE "^${program}[.]([^ \t]*).*$" "\\1" suite "${line}")
    list(APPEND alone "${suite}")
  endforeach()
endif()

set(entries "")
set(group "")
set(group_suites 0)
set(group_tests 0)
# Closes the open group of light suites as one entry.
macro(zv_close_group)
  if(group_suites GREATER 0)
    list(APPEND entries "${group}")
  endif()
  set(group "")
  set(group_suites 0)
  set(group_tests 0)
endmacro()
# Adds the light suite `suite` of `suite_tests` tests to the open group,
# closing it first when the suite would take it over its limits.
macro(zv_add_light)
  math(EXPR with_suite "${group_tests} + ${suite_tests}")
  if(group_suites GREATER 0 AND (group_suites GREATER_EQUAL kGroupSuites OR with_suite GREATER kGroupTests))
    zv_close_group()
  endif()
  if(group_suites GREATER 0)
    string(APPEND group ":")
  endif()
  string(APPEND group "${suite}.*")
  math(EXPR group_suites "${group_suites} + 1")
  math(EXPR group_tests "${group_tests} + ${suite_tests}")
endmacro()

if(status EQUAL 0)
  # Suite lines start in the first column and end with a dot, test lines are
  # indented; either may carry a "  # TypeParam = ..." comment.
  string(REPLACE ";" "" listing "${listing}")
  string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  # The suites in listed order, each with its number of tests.
  set(suites "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT DEFINED tests_of_${suite})
        list(APPEND suites "${suite}")
        set(tests_of_${suite} "")
      endif()
    elseif(line MATCHES "^  ([A-Za-z_][A-Za-z0-9_/]*)$" AND DEFINED suite)
      list(APPEND tests_of_${suite} "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  foreach(suite IN LISTS suites)
    if(suite IN_LIST split)
      foreach(test IN LISTS tests_of_${suite})
        list(APPEND entries "${suite}.${test}")
      endforeach()
    elseif(suite IN_LIST alone)
      list(APPEND entries "${suite}.*")
    else()
      list(LENGTH tests_of_${suite} suite_tests)
      zv_add_light()
    endif()
  endforeach()
  zv_close_group()
  list(REMOVE_DUPLICATES entries)
endif()
if(NOT entries)
  # Nothing could be listed: one entry runs the whole executable, so its
  # failure shows in the test run.
  message(WARNING "${EXE} --gtest_list_tests failed (${status}): ${errors}")
  set(entries "*")
endif()
file(WRITE "${OUT}" "set(zv_entries \"${entries}\")\n")
