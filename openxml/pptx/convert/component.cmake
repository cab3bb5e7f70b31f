# The text rectangles of the DrawingML presets, generated at build time from
# the published preset definitions into the build folder.
set(zv_text_rects ${CMAKE_BINARY_DIR}/generated/openxml/pptx/PresetTextRects.cpp)
add_custom_command(
  OUTPUT ${zv_text_rects}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/openxml/pptx
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/make_preset_text_rects.py
          ${CMAKE_SOURCE_DIR}/formats/officeart/shapegen/presetShapeDefinitions.xml ${zv_text_rects}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_preset_text_rects.py
          ${CMAKE_SOURCE_DIR}/formats/officeart/shapegen/presetShapeDefinitions.xml
  COMMENT "Generating the preset text rectangles"
  VERBATIM)
target_sources(${ZV_TARGET} PRIVATE ${zv_text_rects})

# The outlines of the DrawingML presets, for those no OfficeArt shape type
# draws, generated the same way.
set(zv_preset_outlines ${CMAKE_BINARY_DIR}/generated/openxml/pptx/PresetOutlineRows.cpp)
add_custom_command(
  OUTPUT ${zv_preset_outlines}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/openxml/pptx
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/make_preset_outlines.py
          ${CMAKE_SOURCE_DIR}/formats/officeart/shapegen/presetShapeDefinitions.xml ${zv_preset_outlines}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_preset_outlines.py
          ${CMAKE_SOURCE_DIR}/formats/officeart/shapegen/presetShapeDefinitions.xml
  COMMENT "Generating the preset outlines"
  VERBATIM)
target_sources(${ZV_TARGET} PRIVATE ${zv_preset_outlines})
