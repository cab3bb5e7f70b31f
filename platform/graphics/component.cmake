# The tables of the symbol fonts (symbolfonts/*.txt), generated at build time
# into the build folder as one C++ array.
set(zv_symbolfonts_dir ${CMAKE_CURRENT_LIST_DIR}/symbolfonts)
set(zv_symbolfonts_tables
    ${zv_symbolfonts_dir}/symbol.txt ${zv_symbolfonts_dir}/wingdings.txt ${zv_symbolfonts_dir}/wingdings2.txt
    ${zv_symbolfonts_dir}/wingdings3.txt ${zv_symbolfonts_dir}/webdings.txt
    ${zv_symbolfonts_dir}/starbats.txt)
set(zv_symbolfonts_out ${CMAKE_BINARY_DIR}/generated/platform/graphics/PgSymbolTables.cpp)
add_custom_command(
  OUTPUT ${zv_symbolfonts_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/platform/graphics
  COMMAND /usr/bin/python3 ${zv_symbolfonts_dir}/make_symbol_tables.py ${zv_symbolfonts_out} ${zv_symbolfonts_tables}
  DEPENDS ${zv_symbolfonts_dir}/make_symbol_tables.py ${zv_symbolfonts_tables}
  COMMENT "Generating the symbol fonts' tables"
  VERBATIM)
target_sources(${ZV_TARGET} PRIVATE ${zv_symbolfonts_out})
