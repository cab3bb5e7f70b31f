# The generator's own binding, built from tests/sample.tab into a test-support
# library that the C++ tests and the fuzz target binding_table use; the Python
# tests run the generator on bad tables and compare the enumerations with the
# copied ECMA-376 schemas.
add_library(zv_openxml_codegen_sample STATIC)
# Its generated sources compile in batches, as the libraries' do.
set_target_properties(zv_openxml_codegen_sample PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ZV_UNITY_BATCH})
target_link_libraries(zv_openxml_codegen_sample PUBLIC zv_foundation)
zv_bindgen(TABLE ${CMAKE_CURRENT_LIST_DIR}/tests/sample.tab
  STATES zv_openxml_codegen_sample ECHO zv_openxml_codegen_sample)
set_property(GLOBAL APPEND PROPERTY ZV_ALL_LIBS zv_openxml_codegen_sample)
if(ZV_TEST_TARGET)
  target_link_libraries(${ZV_TEST_TARGET} PRIVATE zv_openxml_codegen_sample)
endif()
add_test(NAME zv_openxml_codegen_bindgen
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/tests/bindgen_test.py)
add_test(NAME zv_openxml_codegen_check_xsd
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_xsd.py)
zv_test_environment(zv_openxml_codegen_bindgen)
zv_test_environment(zv_openxml_codegen_check_xsd)
