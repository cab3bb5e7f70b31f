# zv_component(NAME <lib> DIRS <folder>... [DEPS <lib>...] [LIBS <external>...])
#
# Builds one static library from the *.cpp and *.c files of the given folders
# (relative to the calling CMakeLists.txt) and one GoogleTest executable,
# <lib>_tests, from the files in each folder's tests/ sub-folder, registered
# with CTest. A folder may add its own rules (generated sources, extra link
# libraries) in a file named component.cmake, which is included with
# ZV_TARGET set to the library target and ZV_TEST_TARGET to the test target
# (empty when the component has no tests yet).
function(zv_component)
  cmake_parse_arguments(ZV "" "NAME" "DIRS;DEPS;LIBS" ${ARGN})
  set(sources "")
  set(test_sources "")
  foreach(dir IN LISTS ZV_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${dir_sources})
    file(GLOB dir_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests/*.cpp)
    list(APPEND test_sources ${dir_tests})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${ZV_NAME}_empty.cpp)
    file(WRITE ${stub} "// The component has no sources of its own yet.\n")
    set(sources ${stub})
  endif()

  add_library(${ZV_NAME} STATIC ${sources})
  target_link_libraries(${ZV_NAME} PUBLIC ${ZV_DEPS} ${ZV_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZV_ALL_LIBS ${ZV_NAME})

  set(ZV_TARGET ${ZV_NAME})
  set(ZV_TEST_TARGET "")
  if(test_sources)
    set(ZV_TEST_TARGET ${ZV_NAME}_tests)
    add_executable(${ZV_TEST_TARGET} ${test_sources})
    target_link_libraries(${ZV_TEST_TARGET} PRIVATE ${ZV_NAME} GTest::gtest GTest::gtest_main GTest::gmock)
    target_compile_definitions(${ZV_TEST_TARGET} PRIVATE
      ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      ZV_BINARY_DIR="${CMAKE_BINARY_DIR}"
      ZV_PYTHON="/usr/bin/python3")
    add_test(NAME ${ZV_TEST_TARGET} COMMAND ${ZV_TEST_TARGET}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    zv_test_environment(${ZV_TEST_TARGET})
  endif()

  foreach(dir IN LISTS ZV_DIRS)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/component.cmake)
      include(${CMAKE_CURRENT_SOURCE_DIR}/${dir}/component.cmake)
    endif()
  endforeach()
endfunction()

# Sanitizer settings every test runs with: any report fails the test.
function(zv_test_environment test)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
