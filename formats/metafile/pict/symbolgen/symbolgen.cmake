# The symbol font's glyph tables of the PICT reader, generated at build time
# from DejaVu Sans (fonts-dejavu-core) into the build folder, for the codes
# of the platform layer's Symbol table.
set(zv_symbolgen_dir ${CMAKE_CURRENT_LIST_DIR})
set(zv_symbol_font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(zv_symbol_tables ${CMAKE_BINARY_DIR}/generated/formats/metafile/pict/PictSymbolOutlines.cpp)
add_custom_command(
  OUTPUT ${zv_symbol_tables}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/formats/metafile/pict
  COMMAND /usr/bin/python3 ${zv_symbolgen_dir}/make_symbol_outlines.py
          ${zv_symbol_font} ${CMAKE_SOURCE_DIR}/platform/graphics/symbolfonts/symbol.txt ${zv_symbol_tables}
  DEPENDS ${zv_symbolgen_dir}/make_symbol_outlines.py
          ${CMAKE_SOURCE_DIR}/platform/graphics/symbolfonts/symbol.txt ${zv_symbol_font}
  COMMENT "Generating the symbol font's glyph tables"
  VERBATIM)
target_sources(${ZV_TARGET} PRIVATE ${zv_symbol_tables})
