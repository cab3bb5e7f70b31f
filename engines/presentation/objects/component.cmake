if(ZV_TEST_TARGET)
  # The checks against LibreOffice are cut into their tests (heavy ones alone,
  # light ones sharing entries: cmake/ZvHeavySuites.txt).
  set_property(TARGET ${ZV_TEST_TARGET} PROPERTY ZV_SPLIT_SUITES IndependentChecks)
  # They read .ppt document streams with the record tests' support.
  target_sources(${ZV_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/formats/powerpoint/tests/PptTestSupport.cpp)
endif()
