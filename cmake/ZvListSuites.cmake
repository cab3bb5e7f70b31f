# Run after a GoogleTest executable is linked (cmake -P): lists its test
# suites into OUT as `set(zv_entries ...)`, the CTest entries, each
# "<name>|<--gtest_filter>", read by the CTest include file that zv_add_gtest
# writes. The units of an entry are whole suites, or single tests of the
# suites named in SPLIT (comma-separated; suites of many slow tests):
# - a unit named in the file ALONE (lines "<executable>.<Suite>" or
#   "<executable>.<Suite>.<Test>": units that take many seconds of processor
#   time) is an entry of its own, <Suite> or <Suite>.<Test>;
# - other units are light: consecutive ones (tests of one split suite, or
#   suites) share an entry, up to kGroupUnits units and kGroupTests tests,
#   named <A>+<B>+... or <Suite>.<A>+<B>+... Every sanitized process costs
#   about half a second of processor time to start and end (and a check that
#   drives LibreOffice one office start), which one entry per light suite or
#   test paid hundreds of times.
# Arguments: -DEXE=<executable> -DWORKDIR=<folder> -DOUT=<file> [-DSPLIT=<suites>] [-DALONE=<file>].
cmake_minimum_required(VERSION 3.20)
set(kGroupUnits 10)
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
    string(REGEX REPLACE "^${program}[.]([^ \t]*).*$" "\\1" unit "${line}")
    list(APPEND alone "${unit}")
  endforeach()
endif()

set(entries "")
set(group_name "")
set(group_filter "")
set(group_units 0)
set(group_tests 0)
# Closes the open group of light units as one entry.
macro(zv_close_group)
  if(group_units GREATER 0)
    list(APPEND entries "${group_name}|${group_filter}")
  endif()
  set(group_name "")
  set(group_filter "")
  set(group_units 0)
  set(group_tests 0)
endmacro()
# Adds a light unit to the open group: `unit_lead` its part of the entry's
# name when it opens the group, `unit_name` when it joins one, `unit_filter`
# its filter, `unit_tests` its number of tests; closes the group first when
# the unit would take it over its limits.
macro(zv_add_light)
  math(EXPR with_unit "${group_tests} + ${unit_tests}")
  if(group_units GREATER 0 AND (group_units GREATER_EQUAL kGroupUnits OR with_unit GREATER kGroupTests))
    zv_close_group()
  endif()
  if(group_units GREATER 0)
    string(APPEND group_name "+${unit_name}")
    string(APPEND group_filter ":")
  else()
    set(group_name "${unit_lead}")
  endif()
  string(APPEND group_filter "${unit_filter}")
  math(EXPR group_units "${group_units} + 1")
  math(EXPR group_tests "${group_tests} + ${unit_tests}")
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
      # Tests of a split suite share entries only with tests of their suite.
      zv_close_group()
      foreach(test IN LISTS tests_of_${suite})
        if("${suite}.${test}" IN_LIST alone)
          list(APPEND entries "${suite}.${test}|${suite}.${test}")
        else()
          set(unit_lead "${suite}.${test}")
          set(unit_name "${test}")
          set(unit_filter "${suite}.${test}")
          set(unit_tests 1)
          zv_add_light()
        endif()
      endforeach()
      zv_close_group()
    elseif(suite IN_LIST alone)
      list(APPEND entries "${suite}|${suite}.*")
    else()
      set(unit_lead "${suite}")
      set(unit_name "${suite}")
      set(unit_filter "${suite}.*")
      list(LENGTH tests_of_${suite} unit_tests)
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
  set(entries "|*")
endif()
file(WRITE "${OUT}" "set(zv_entries \"${entries}\")\n")
