include(${CMAKE_CURRENT_LIST_DIR}/shapegen/shapegen.cmake)
