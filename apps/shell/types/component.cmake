# The declared types (DeclaredTypes.tab), turned into a C++ table at build
# time in the build folder.
set(zv_declared_types_tab ${CMAKE_CURRENT_LIST_DIR}/DeclaredTypes.tab)
set(zv_declared_types_out ${CMAKE_BINARY_DIR}/generated/apps/shell/types/DeclaredTypesTable.cpp)
add_custom_command(
  OUTPUT ${zv_declared_types_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/apps/shell/types
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/make_declared_types.py ${zv_declared_types_out} ${zv_declared_types_tab}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_declared_types.py ${zv_declared_types_tab}
  COMMENT "Generating the declared types' table"
  VERBATIM)
target_sources(${ZV_TARGET} PRIVATE ${zv_declared_types_out})
