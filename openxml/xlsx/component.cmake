# The blank workbook package a save starts from when there is no package to
# save over: the committed files under template/, zipped into a byte array.
file(GLOB_RECURSE zv_xlsx_template_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/template/*)
set(zv_xlsx_template ${CMAKE_BINARY_DIR}/generated/openxml/xlsx/XlsxTemplate.cpp)
add_custom_command(
  OUTPUT ${zv_xlsx_template}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/openxml/xlsx
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/make_template.py
          ${CMAKE_CURRENT_LIST_DIR}/template ${zv_xlsx_template}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_template.py ${zv_xlsx_template_files}
  COMMENT "Zipping the blank .xlsx package"
  VERBATIM)
target_sources(${ZV_TARGET} PRIVATE ${zv_xlsx_template})
# The theme reader reads the DrawingML bindings, whose builder names are the
# same as the spreadsheet bindings' that its neighbours bring into scope: it
# is compiled on its own, outside the batches.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/XlsxTheme.cpp TARGET_DIRECTORY ${ZV_TARGET}
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
