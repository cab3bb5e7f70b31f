# zv_component(NAME <lib> DIRS <folder>... [DEPS <lib>...] [LIBS <external>...]
#              [TESTS_PER_DIR] [UNOPTIMISED] [TEST_DEPS <lib>...])
#
# Builds one static library from the *.cpp and *.c files of the given folders
# (relative to the calling CMakeLists.txt) and one GoogleTest executable,
# <lib>_tests, from the files in each folder's tests/ sub-folder, registered
# with CTest. With TESTS_PER_DIR each folder gets its own executable,
# <lib>_<folder>_tests, instead (a library whose folders are large enough that
# one test binary per folder keeps test builds and runs apart). TEST_DEPS are
# linked into the test executables only (test-support libraries). A folder may add its own rules (generated sources, extra link
# libraries) in a file named component.cmake, which is included with
# ZV_TARGET set to the library target and ZV_TEST_TARGET to the test target
# (empty when the component has no tests yet).
# The standard library headers most sources include, precompiled once for
# the libraries of the instrumented builds (clang): an instrumented unity batch
# spends a tenth of its compile parsing them. Every file still includes the
# headers it uses: the release build compiles without the precompiled header,
# so a missing include shows there. The test programs' header is
# zv_test_office's (below).
set(ZV_STD_HEADERS <algorithm> <atomic> <cerrno> <climits> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <deque> <functional> <limits> <map> <memory> <mutex> <new> <optional> <set> <string> <utility>
  <vector>)
if((ZV_SANITIZE OR ZV_TSAN) AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_library(zv_std_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/ZvStdPch.cpp)
  # Without its build time inside, the header's compile output is the same in
  # every build folder, so compiles that use it stay cacheable.
  target_compile_options(zv_std_pch PRIVATE -Xclang -fno-pch-timestamp)
  target_precompile_headers(zv_std_pch PRIVATE ${ZV_STD_HEADERS})
  if(ZV_SANITIZE)
    # The same headers for the libraries compiled without optimisation (UNOPTIMISED below).
    add_library(zv_std_pch_unoptimised OBJECT ${CMAKE_SOURCE_DIR}/cmake/ZvStdPch.cpp)
    target_compile_options(zv_std_pch_unoptimised PRIVATE -O0 -Xclang -fno-pch-timestamp)
    target_precompile_headers(zv_std_pch_unoptimised PRIVATE ${ZV_STD_HEADERS})
  endif()
endif()

# Compiles the C++ sources of a library with the precompiled standard headers
# where the build has them (C sources and sources with options of their own
# are compiled without); UNOPTIMISED: the library is compiled without
# optimisation in the sanitizer build (see zv_component).
function(zv_use_std_pch target)
  set(pch zv_std_pch)
  if(ARGV1 STREQUAL "UNOPTIMISED" AND ZV_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
    set(pch zv_std_pch_unoptimised)
  endif()
  if(NOT TARGET ${pch})
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "[.]c$")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
  target_precompile_headers(${target} REUSE_FROM ${pch})
endfunction()

function(zv_component)
  cmake_parse_arguments(ZV "TESTS_PER_DIR;UNOPTIMISED" "NAME" "DIRS;DEPS;LIBS;TEST_DEPS" ${ARGN})
  set(sources "")
  set(test_sources "")
  foreach(dir IN LISTS ZV_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${dir_sources})
    file(GLOB dir_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/tests/*.cpp)
    # Every test program links the shared-office object (zv_test_office).
    list(REMOVE_ITEM dir_tests ${CMAKE_SOURCE_DIR}/foundation/base/tests/SharedOffice.cpp)
    list(APPEND test_sources ${dir_tests})
    set(tests_of_${dir} ${dir_tests})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${ZV_NAME}_empty.cpp)
    file(WRITE ${stub} "// The component has no sources of its own yet.\n")
    set(sources ${stub})
  endif()

  add_library(${ZV_NAME} STATIC ${sources})
  # UNOPTIMISED: a library of screens and their models that the tests drive
  # only lightly is compiled without optimisation in the sanitizer build, as
  # the test sources are: an optimised instrumented compile of it takes two
  # and a half times as long, while the tests' time goes to the engines,
  # formats and drawing below it, which stay optimised. Measured per library
  # (its own tests and the app-run scripts over it); the other builds are
  # unchanged.
  if(ZV_UNOPTIMISED)
    zv_use_std_pch(${ZV_NAME} UNOPTIMISED)
  else()
    zv_use_std_pch(${ZV_NAME})
  endif()
  # Sources are compiled in batches (ZV_UNITY_BATCH files), one compile per
  # batch, as the test files are: most of a source file's compile is the
  # headers it shares with its neighbours and the inline functions and
  # templates they all use, which a batch parses and generates once. Functions
  # and constants local to one file therefore need names that no other file of
  # the component gives a different meaning.
  set_target_properties(${ZV_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZV_UNITY_BATCH})
  target_link_libraries(${ZV_NAME} PUBLIC ${ZV_DEPS} ${ZV_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZV_ALL_LIBS ${ZV_NAME})

  set(ZV_TARGET ${ZV_NAME})
  set(ZV_TEST_TARGET "")
  if(ZV_TESTS_PER_DIR)
    foreach(dir IN LISTS ZV_DIRS)
      if(tests_of_${dir})
        string(REPLACE "/" "_" dir_id ${dir})
        zv_add_test_executable(${ZV_NAME}_${dir_id}_tests "${tests_of_${dir}}")
      endif()
    endforeach()
  elseif(test_sources)
    set(ZV_TEST_TARGET ${ZV_NAME}_tests)
    zv_add_test_executable(${ZV_TEST_TARGET} "${test_sources}")
  endif()

  foreach(dir IN LISTS ZV_DIRS)
    # Resources (texts, artwork) go into the programs' resources/ folder
    # (zv_copy_resources).
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/resources)
      set_property(GLOBAL APPEND PROPERTY ZV_RESOURCE_DIRS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/resources)
    endif()
    if(ZV_TESTS_PER_DIR)
      # A folder's component.cmake sees its own test executable.
      set(ZV_TEST_TARGET "")
      if(tests_of_${dir})
        string(REPLACE "/" "_" dir_id ${dir})
        set(ZV_TEST_TARGET ${ZV_NAME}_${dir_id}_tests)
      endif()
    endif()
    # Globbed rather than tested, so that a folder's new component.cmake
    # makes an existing build folder configure again.
    file(GLOB own_rules CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/component.cmake)
    if(own_rules)
      include(${own_rules})
    endif()
  endforeach()
endfunction()

# Copies every component's resources/ folder into resources/ beside the
# program after each link, where pf::Bundle::main() finds them (files of the
# same name: the later component wins).
function(zv_copy_resources program)
  get_property(dirs GLOBAL PROPERTY ZV_RESOURCE_DIRS)
  foreach(dir IN LISTS dirs)
    add_custom_command(TARGET ${program} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${dir} $<TARGET_FILE_DIR:${program}>/resources
      VERBATIM)
  endforeach()
endfunction()

# What every test program shares, compiled once: the object that ends the
# shared office (foundation/base/tests/SharedOffice.cpp) and the test
# framework's and the standard library's headers, precompiled for the batches
# of every test program (they are most of a test batch's parse). The compile options match the test
# sources' (see zv_add_gtest), as a precompiled header needs.
add_library(zv_test_office OBJECT ${CMAKE_SOURCE_DIR}/foundation/base/tests/SharedOffice.cpp)
target_link_libraries(zv_test_office PRIVATE GTest::gtest)
if(ZV_SANITIZE OR ZV_TSAN)
  target_compile_options(zv_test_office PRIVATE -O0)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # Without its build time inside, the header's compile output is the same in
  # every build folder, so compiles that use it stay cacheable.
  target_compile_options(zv_test_office PRIVATE -Xclang -fno-pch-timestamp)
endif()
target_precompile_headers(zv_test_office PRIVATE <gtest/gtest.h> ${ZV_STD_HEADERS} <filesystem> <fstream> <sstream>)
# GCC uses a precompiled header only in a compile that defines the macros
# the header's compile defined on its command line, and the macros its
# headers test as the header's compile did, so the header and every test
# program define the same: the build folder (SharedOffice.cpp and the tests
# find their files by it) and _REENTRANT, which the pkg-config flags of
# avahi and SDL2 define for the test programs that link them and the C
# library's headers test.
set(ZV_TEST_DEFINITIONS ZV_BINARY_DIR="${CMAKE_BINARY_DIR}" _REENTRANT)
target_compile_definitions(zv_test_office PRIVATE ${ZV_TEST_DEFINITIONS})

# One GoogleTest executable of a component, registered with CTest (used by
# zv_component; reads ZV_NAME and ZV_TEST_DEPS of the caller).
macro(zv_add_test_executable test_target test_files)
  add_executable(${test_target} ${test_files})
  target_link_libraries(${test_target} PRIVATE ${ZV_TEST_DEPS} ${ZV_NAME} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${test_target} PRIVATE
    ZV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    ZV_BINARY_DIR="${CMAKE_BINARY_DIR}"
    ZV_PYTHON="/usr/bin/python3")
  zv_add_gtest(${test_target})
endmacro()

# How long one CTest entry may run before it counts as hung. Tests guard
# against hangs with this limit, never by timing themselves.
set(ZV_TEST_TIMEOUT 1500 CACHE STRING "Seconds a CTest entry may run before it fails as hung")

# The set-up LibreOffice profile the offices of this build folder's checks start from a copy of
# (tools/testsupport/zvtools.py makes it on first use); the test programs name it themselves
# (SharedOffice.cpp), the checks run as scripts get it here.
set(ZV_OFFICE_TEMPLATE "${CMAKE_BINARY_DIR}/office-profile")

# Sanitizer settings every test runs with (and the office profile above): any report fails the test.
# ThreadSanitizer's suppressions (cmake/ZvTsan.supp) each say why the report
# is false and which test shows it; LeakSanitizer's (cmake/ZvLsan.supp) name
# the library whose leak they are. intercept_tls_get_addr=0: the leak check's
# tracer now and then crashes on a garbage dynamic thread-local entry the
# address checker recorded from __tls_get_addr (seen in zelvane-app, whose
# own default it is, and in the storage client's tests); not recording them
# loses no root, since each block is a heap block reachable from the thread's
# static block, which is still scanned.
set(ZV_TEST_ENVIRONMENT
  "ZV_OFFICE_TEMPLATE=${ZV_OFFICE_TEMPLATE}"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/cmake/ZvLsan.supp"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${CMAKE_SOURCE_DIR}/cmake/ZvTsan.supp")

function(zv_test_environment test)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${ZV_TEST_ENVIRONMENT}" TIMEOUT ${ZV_TEST_TIMEOUT})
endfunction()

# Registers a GoogleTest executable with CTest in entries of whole test
# suites, so that `ctest -j` spreads a large executable over the cores:
# <target>.<Suite> running --gtest_filter=<Suite>.* for a suite named in
# cmake/ZvHeavySuites.txt (many seconds of processor time), and
# <target>.<A>+<B>+... for consecutive light suites sharing one process. A
# suite named in the target's ZV_SPLIT_SUITES property (many slow tests, such
# as those that run LibreOffice) is cut into its tests: a heavy test is an
# entry of its own, <target>.<Suite>.<Test>, consecutive light tests share
# one, <target>.<Suite>.<A>+<B>+... `ctest -R Name` finds the entry of a
# suite or test whichever it is. The tests are listed after each link
# (cmake/ZvListSuites.cmake); every entry gets zv_test_environment's
# settings and runs in the current binary folder.
function(zv_add_gtest target)
  # In the sanitizer build the test sources themselves are compiled without
  # optimisation: their assertion macros make optimised compiles of the test
  # files take most of the build, while the code under test stays optimised.
  if(ZV_SANITIZE OR ZV_TSAN)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  # Test files are compiled in batches of ZV_UNITY_BATCH, one compile per batch: most of
  # a test file's compile is the test framework's and the standard library's
  # headers, which a batch reads and compiles once. Helpers of one test file
  # therefore need names of their own (or a shared test-support header).
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZV_UNITY_BATCH})
  # Every test program shares one LibreOffice among its checks that drive it
  # over python3-uno (started on first use, ended with the program).
  target_link_libraries(${target} PRIVATE zv_test_office)
  target_compile_definitions(${target} PRIVATE ${ZV_TEST_DEFINITIONS})
  target_precompile_headers(${target} REUSE_FROM zv_test_office)
  set(entries ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(list_entries ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:${target}> -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR}
    -DOUT=${entries} "-DSPLIT=$<JOIN:$<TARGET_PROPERTY:${target},ZV_SPLIT_SUITES>,,>"
    -DALONE=${CMAKE_SOURCE_DIR}/cmake/ZvHeavySuites.txt -P ${CMAKE_SOURCE_DIR}/cmake/ZvListSuites.cmake)
  # After every link (a build of the test target alone keeps its entries
  # current), and in the full build when the listing script changes.
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${list_entries} VERBATIM)
  add_custom_command(OUTPUT ${entries} COMMAND ${list_entries}
    DEPENDS ${target} ${CMAKE_SOURCE_DIR}/cmake/ZvListSuites.cmake ${CMAKE_SOURCE_DIR}/cmake/ZvHeavySuites.txt
    VERBATIM)
  add_custom_target(${target}_entries ALL DEPENDS ${entries})
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  file(GENERATE OUTPUT ${include} CONTENT
"if(EXISTS \"${entries}\")
  include(\"${entries}\")
  foreach(entry IN LISTS zv_entries)
    # \"<name>|<filter>\": the entry <target>.<name> (<target> when the name is empty).
    string(REGEX MATCH \"^([^|]*)[|](.*)$\" parts \"\${entry}\")
    set(name \"${target}\")
    if(NOT CMAKE_MATCH_1 STREQUAL \"\")
      string(APPEND name \".\${CMAKE_MATCH_1}\")
    endif()
    set(filter \"\${CMAKE_MATCH_2}\")
    add_test(\"\${name}\" \"$<TARGET_FILE:${target}>\" \"--gtest_filter=\${filter}\")
    set_tests_properties(\"\${name}\" PROPERTIES WORKING_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}\"
      ENVIRONMENT \"${ZV_TEST_ENVIRONMENT}\" TIMEOUT ${ZV_TEST_TIMEOUT})
  endforeach()
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()
