# The tests of the generator: the C++ tests build a binding of their own from
# tests/sample.tab; the Python tests run the generator on bad tables and
# compare the enumerations with the copied ECMA-376 schemas.
if(ZV_TEST_TARGET)
  zv_bindgen(TABLE ${CMAKE_CURRENT_LIST_DIR}/tests/sample.tab STATES ${ZV_TEST_TARGET} ECHO ${ZV_TEST_TARGET})
endif()
add_test(NAME zv_openxml_codegen_bindgen
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/tests/bindgen_test.py)
add_test(NAME zv_openxml_codegen_check_xsd
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_xsd.py)
