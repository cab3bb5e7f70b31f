include(${CMAKE_CURRENT_LIST_DIR}/symbolgen/symbolgen.cmake)
