if(ZV_TEST_TARGET)
  # The outline and style check reads a .ppt document stream with the record tests' support.
  target_sources(${ZV_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/formats/powerpoint/tests/PptTestSupport.cpp)
endif()
if(ZV_TEST_TARGET)
  # The renderer's checks load whole .ppt files through the presentation reader.
  target_link_libraries(${ZV_TEST_TARGET} PRIVATE zv_engines_presentation_ppt)
endif()
if(ZV_TEST_TARGET)
  # The fixtures' comparisons with LibreOffice's pictures are cut into their
  # tests (the whole set ran over five minutes on two cores); the heavy ones
  # are entries of their own (cmake/ZvHeavySuites.txt).
  set_property(TARGET ${ZV_TEST_TARGET} APPEND PROPERTY ZV_SPLIT_SUITES Fixtures/PrezmoDomPictures)
endif()
