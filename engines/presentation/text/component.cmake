if(ZV_TEST_TARGET)
  # The editing tests load and save .ppt files through the presentation reader and writer.
  target_link_libraries(${ZV_TEST_TARGET} PRIVATE zv_engines_presentation_ppt)
endif()
