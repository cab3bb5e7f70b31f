# The checks against LibreOffice run one entry per test.
if(ZV_TEST_TARGET)
  set_property(TARGET ${ZV_TEST_TARGET} PROPERTY ZV_SPLIT_SUITES IndependentChecks)
endif()
