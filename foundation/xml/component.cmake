# Rules of the XML runtime, included by zv_component with ZV_TARGET set.

# The literal table is generated from literals.txt into the build folder.
set(zv_literal_table ${CMAKE_BINARY_DIR}/generated/foundation/xml/LiteralTable.cpp)
add_custom_command(
  OUTPUT ${zv_literal_table}
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/make_literal_table.py
          ${CMAKE_CURRENT_LIST_DIR}/literals.txt ${zv_literal_table}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_literal_table.py
          ${CMAKE_CURRENT_LIST_DIR}/namecode.py
          ${CMAKE_CURRENT_LIST_DIR}/literals.txt
  COMMENT "Generating the XML literal table"
  VERBATIM)
target_sources(${ZV_TARGET} PRIVATE ${zv_literal_table})

# Expat is used in its 16-bit build (libexpatw, linked into the library by
# foundation/CMakeLists.txt): XML_Char must be a 16-bit unit in exactly the
# files that include expat.h.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/XmlBaseParser.cpp
  PROPERTIES COMPILE_DEFINITIONS XML_UNICODE)
