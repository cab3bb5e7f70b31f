# Break property tables of the text utilities: generated at build time from the
# Unicode 4.1.0 data files in data/ into the build folder's generated/ tree.
set(zv_break_gen_dir ${CMAKE_BINARY_DIR}/generated/foundation/engine)
set(zv_break_outputs
  ${zv_break_gen_dir}/GraphemeBreakTables.inc
  ${zv_break_gen_dir}/WordBreakTables.inc)
add_custom_command(
  OUTPUT ${zv_break_outputs}
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/generate_break_tables.py
          ${CMAKE_CURRENT_LIST_DIR}/data ${zv_break_gen_dir}
  DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/generate_break_tables.py
    ${CMAKE_CURRENT_LIST_DIR}/data/GraphemeBreakProperty-4.1.0.txt
    ${CMAKE_CURRENT_LIST_DIR}/data/WordBreakProperty-4.1.0.txt
    ${CMAKE_CURRENT_LIST_DIR}/data/PropList-4.1.0.txt
  COMMENT "Generating the Unicode break property tables"
  VERBATIM)
set_source_files_properties(${zv_break_outputs} PROPERTIES HEADER_FILE_ONLY TRUE GENERATED TRUE)
target_sources(${ZV_TARGET} PRIVATE ${zv_break_outputs})
