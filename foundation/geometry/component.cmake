# The geometry arithmetic must give the same bits on every machine: no fused
# multiply-add, each operation rounded on its own.
file(GLOB zv_geometry_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
set_source_files_properties(${zv_geometry_sources} TARGET_DIRECTORY ${ZV_TARGET}
  PROPERTIES COMPILE_OPTIONS -ffp-contract=off)
