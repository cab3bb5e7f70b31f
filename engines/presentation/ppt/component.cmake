if(ZV_TEST_TARGET)
  # The checks against LibreOffice and olefile are cut into their tests (heavy
  # ones alone, light ones sharing entries: cmake/ZvHeavySuites.txt).
  set_property(TARGET ${ZV_TEST_TARGET} PROPERTY ZV_SPLIT_SUITES IndependentChecks)
endif()
