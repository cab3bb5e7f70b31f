# The blank presentation a .pptx load fills: the committed data/blank.ppt as a
# byte array (data/make_blank_presentation.py remakes the file by hand).
set(zv_pptx_blank ${CMAKE_BINARY_DIR}/generated/openxml/pptx/PptxBlankPresentation.cpp)
add_custom_command(
  OUTPUT ${zv_pptx_blank}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/openxml/pptx
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/data/make_blank_presentation.py
          --array ${CMAKE_CURRENT_LIST_DIR}/data/blank.ppt ${zv_pptx_blank}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/data/make_blank_presentation.py ${CMAKE_CURRENT_LIST_DIR}/data/blank.ppt
  COMMENT "Embedding the blank presentation"
  VERBATIM)
target_sources(${ZV_TARGET} PRIVATE ${zv_pptx_blank})

# The predefined table styles: data/predefined-table-styles.txt expanded into
# the text of a table-styles part, held as a byte array.
set(zv_pptx_table_styles ${CMAKE_BINARY_DIR}/generated/openxml/pptx/PptxPredefinedTableStyles.cpp)
add_custom_command(
  OUTPUT ${zv_pptx_table_styles}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/openxml/pptx
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/data/make_predefined_table_styles.py
          --array ${CMAKE_CURRENT_LIST_DIR}/data/predefined-table-styles.txt ${zv_pptx_table_styles}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/data/make_predefined_table_styles.py
          ${CMAKE_CURRENT_LIST_DIR}/data/predefined-table-styles.txt
  COMMENT "Embedding the predefined table styles"
  VERBATIM)
target_sources(${ZV_TARGET} PRIVATE ${zv_pptx_table_styles})
