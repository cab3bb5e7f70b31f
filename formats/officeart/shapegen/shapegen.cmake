# The packed preset shape tables of EshShapeLib, generated at build time from
# the published DrawingML preset definitions into the build folder.
set(zv_shapegen_dir ${CMAKE_CURRENT_LIST_DIR})
set(zv_shape_tables ${CMAKE_BINARY_DIR}/generated/formats/officeart/EshShapeLibTables.cpp)
add_custom_command(
  OUTPUT ${zv_shape_tables}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/formats/officeart
  COMMAND /usr/bin/python3 ${zv_shapegen_dir}/make_shape_tables.py
          ${zv_shapegen_dir}/presetShapeDefinitions.xml
          ${zv_shapegen_dir}/legacy_shapes.txt ${zv_shape_tables}
  DEPENDS ${zv_shapegen_dir}/make_shape_tables.py
          ${zv_shapegen_dir}/presetShapeDefinitions.xml
          ${zv_shapegen_dir}/legacy_shapes.txt
  COMMENT "Generating the preset shape tables"
  VERBATIM)
target_sources(${ZV_TARGET} PRIVATE ${zv_shape_tables})
