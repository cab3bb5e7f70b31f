if(ZV_TEST_TARGET)
  # The outline and style check reads a .ppt document stream with the record tests' support.
  target_sources(${ZV_TEST_TARGET} PRIVATE ${CMAKE_SOURCE_DIR}/formats/powerpoint/tests/PptTestSupport.cpp)
endif()
if(ZV_TEST_TARGET)
  # The renderer's checks load whole .ppt files through the presentation reader.
  target_link_libraries(${ZV_TEST_TARGET} PRIVATE zv_engines_presentation_ppt)
endif()
