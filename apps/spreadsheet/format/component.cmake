# The codes the chooser composes, formatted by LibreOffice, and the codes of
# a LibreOffice-made .xls deduced by `zelvane numfmt`.
add_test(NAME zv_apps_spreadsheet_format_lo
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/tests/lo_numfmt_check.py --zelvane $<TARGET_FILE:zelvane>)
set_tests_properties(zv_apps_spreadsheet_format_lo PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77
  ENVIRONMENT "${ZV_TEST_ENVIRONMENT}")
