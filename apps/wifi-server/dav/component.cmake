# Rules of the WebDAV folder, included by zv_component with ZV_TARGET set.

# The body reader uses Expat's 16-bit build (libexpatw, linked through
# zv_foundation): XML_Char must be a 16-bit unit in exactly the files that
# include expat.h.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/XMLParser.cpp
  PROPERTIES COMPILE_DEFINITIONS XML_UNICODE)
