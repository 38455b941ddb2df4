# Embeds every file of data/ into the game as text, reachable through EmbeddedData::Find(name).
file(GLOB SHAPEGATE_DATA_FILES ${CMAKE_SOURCE_DIR}/data/*.json ${CMAKE_SOURCE_DIR}/data/*.txt)
list(FILTER SHAPEGATE_DATA_FILES EXCLUDE REGEX "\\.schema\\.json$")  # for operators' tools, not the game
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SHAPEGATE_DATA_FILES})
set(_entries "")
foreach(_file IN LISTS SHAPEGATE_DATA_FILES)
  get_filename_component(_name ${_file} NAME)
  file(READ ${_file} _content)
  string(APPEND _entries "    {\"${_name}\", R\"SGDATA(${_content})SGDATA\"},\n")
endforeach()
set(SHAPEGATE_EMBEDDED_ENTRIES "${_entries}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/embedded_data.cpp.in ${SHAPEGATE_GENERATED_DIR}/embedded_data.cpp @ONLY)
