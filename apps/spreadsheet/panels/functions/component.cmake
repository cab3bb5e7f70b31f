# Every function of the insert-function catalogue typed into a workbook by
# `zelvane sheet-edit` and known to LibreOffice by its name.
add_test(NAME zv_apps_spreadsheet_functions_lo
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/tests/lo_functions_check.py --zelvane $<TARGET_FILE:zelvane>)
set_tests_properties(zv_apps_spreadsheet_functions_lo PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77
  ENVIRONMENT "${ZV_TEST_ENVIRONMENT}")
