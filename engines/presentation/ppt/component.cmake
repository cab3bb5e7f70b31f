if(ZV_TEST_TARGET)
  # The checks against LibreOffice and olefile run one entry per test.
  set_property(TARGET ${ZV_TEST_TARGET} PROPERTY ZV_SPLIT_SUITES IndependentChecks)
endif()
