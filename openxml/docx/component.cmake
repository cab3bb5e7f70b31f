# The blank document package a save starts from when there is no package to
# save over: the committed files under template/, zipped into a byte array.
file(GLOB_RECURSE zv_docx_template_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/template/*)
set(zv_docx_template ${CMAKE_BINARY_DIR}/generated/openxml/docx/DocxTemplate.cpp)
add_custom_command(
  OUTPUT ${zv_docx_template}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/openxml/docx
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/../xlsx/make_template.py
          ${CMAKE_CURRENT_LIST_DIR}/template ${zv_docx_template} openxml/docx/DocxTemplate.h ORX::ZavOFilter
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../xlsx/make_template.py ${zv_docx_template_files}
  COMMENT "Zipping the blank .docx package"
  VERBATIM)
target_sources(${ZV_TARGET} PRIVATE ${zv_docx_template})
