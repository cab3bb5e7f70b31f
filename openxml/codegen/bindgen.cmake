# zv_bindgen(TABLE <file.tab> STATES <target> [ECHO <target>] [PARTS <n>])
#
# Generates the binding of one markup family from its type table with
# bindgen.py into the build folder (generated/<folder>/, folder and file
# prefix from the table's 'family' line) and adds the sources to the targets:
# the parser states, writers and enumerations to STATES, the recording
# builders and tree generators to ECHO. The command reruns when the table, its enumeration file, a table it
# imports or the generator changes; unchanged outputs are not rewritten.
function(zv_bindgen)
  cmake_parse_arguments(B "" "TABLE;STATES;ECHO;PARTS" "" ${ARGN})
  if(NOT B_PARTS)
    set(B_PARTS 4)
  endif()
  get_filename_component(table ${B_TABLE} ABSOLUTE)
  get_filename_component(table_dir ${table} DIRECTORY)
  file(STRINGS ${table} heads REGEX "^(family|enums|import)[ \t]")
  set(depends ${table} ${CMAKE_SOURCE_DIR}/openxml/codegen/bindgen.py ${CMAKE_SOURCE_DIR}/foundation/xml/namecode.py
      ${CMAKE_SOURCE_DIR}/foundation/xml/make_literal_table.py)
  foreach(line IN LISTS heads)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(REGEX REPLACE "[ \t]+" ";" words "${line}")
    list(GET words 0 head)
    if(head STREQUAL "family")
      list(GET words 2 prefix)
      list(GET words 3 folder)
    else()
      list(GET words 1 file)
      list(APPEND depends ${table_dir}/${file})
      if(head STREQUAL "import")
        # The imported table's enumerations are read too.
        file(STRINGS ${table_dir}/${file} imported REGEX "^enums[ \t]")
        foreach(enums IN LISTS imported)
          string(REGEX REPLACE "^enums[ \t]+([^ \t#]+).*" "\\1" enums "${enums}")
          list(APPEND depends ${table_dir}/${enums})
        endforeach()
      endif()
    endif()
  endforeach()
  set(out ${CMAKE_BINARY_DIR}/generated/${folder})
  set(states ${out}/${prefix}Types.cpp ${out}/${prefix}Choice.cpp)
  set(echo "")
  foreach(i RANGE 1 ${B_PARTS})
    list(APPEND states ${out}/${prefix}States_${i}.cpp ${out}/${prefix}Writers_${i}.cpp)
    list(APPEND echo ${out}/echo/${prefix}Echo_${i}.cpp)
  endforeach()
  set(headers ${out}/${prefix}Forward.h ${out}/${prefix}Types.h ${out}/${prefix}Builders.h
      ${out}/${prefix}States.h ${out}/${prefix}Generators.h ${out}/${prefix}Choice.h ${out}/${prefix}Writers.h
      ${out}/echo/${prefix}Echo.h)
  add_custom_command(
    OUTPUT ${states} ${echo} ${headers}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/openxml/codegen/bindgen.py ${table}
            ${CMAKE_BINARY_DIR}/generated --parts ${B_PARTS}
    DEPENDS ${depends}
    COMMENT "Generating the ${prefix} binding from ${B_TABLE}"
    VERBATIM)
  target_sources(${B_STATES} PRIVATE ${states} ${headers})
  if(B_ECHO)
    target_sources(${B_ECHO} PRIVATE ${echo})
  endif()
endfunction()
