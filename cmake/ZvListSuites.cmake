# Run after a GoogleTest executable is linked (cmake -P): lists its test
# suites into OUT as `set(zv_suites ...)`, read by the CTest include file that
# zv_add_gtest writes, which registers one CTest entry per suite.
# Arguments: -DEXE=<executable> -DWORKDIR=<folder> -DOUT=<file>.
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}" RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
set(suites "")
if(status EQUAL 0)
  # Suite lines start in the first column and end with a dot; a typed or
  # parameterised suite may carry a "  # TypeParam = ..." comment.
  string(REPLACE ";" "" listing "${listing}")
  string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
  string(REGEX MATCHALL "(^|\n)[A-Za-z_][A-Za-z0-9_/]*\\.(\n|$)" lines "${listing}")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^\n?([^\n]*)\\.\n?$" "\\1" suite "${line}")
    list(APPEND suites "${suite}")
  endforeach()
  list(REMOVE_DUPLICATES suites)
endif()
if(NOT suites)
  # Nothing could be listed: one entry runs the whole executable, so its
  # failure shows in the test run.
  message(WARNING "${EXE} --gtest_list_tests failed (${status}): ${errors}")
  set(suites "*")
endif()
set(text "set(zv_suites \"${suites}\")\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE "${OUT}" "${text}")
endif()
