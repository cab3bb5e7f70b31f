# The line-break class ranges of the line breaker: generated at build time
# from the Unicode 5.1.0 data file in data/ into the build folder.
set(zv_linebreak_gen_dir ${CMAKE_BINARY_DIR}/generated/engines/richtext)
add_custom_command(
  OUTPUT ${zv_linebreak_gen_dir}/LineBreakTable.inc
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/generate_linebreak_table.py
          ${CMAKE_CURRENT_LIST_DIR}/data ${zv_linebreak_gen_dir}
  DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/generate_linebreak_table.py
    ${CMAKE_CURRENT_LIST_DIR}/data/LineBreak-5.1.0.txt
  COMMENT "Generating the line-break class table"
  VERBATIM)
set_source_files_properties(${zv_linebreak_gen_dir}/LineBreakTable.inc
  PROPERTIES HEADER_FILE_ONLY TRUE GENERATED TRUE)
target_sources(${ZV_TARGET} PRIVATE ${zv_linebreak_gen_dir}/LineBreakTable.inc)
