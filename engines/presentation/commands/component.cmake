if(ZV_TEST_TARGET)
  # The commands' tests edit whole .ppt files loaded through the presentation reader.
  target_link_libraries(${ZV_TEST_TARGET} PRIVATE zv_engines_presentation_ppt)
endif()
