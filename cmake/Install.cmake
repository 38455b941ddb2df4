# What `cmake --install` puts under the prefix, laid out as a Linux desktop expects: the game and
# its tools on the PATH (PREFIX/games), a menu entry, the icon in the hicolor sizes, AppStream
# metadata, manual pages and the licence. The game finds its files from the folder it runs from,
# so any prefix works (see engine/platform/install_paths.hpp).
# Debian names the documentation folder after the package.
set(CMAKE_INSTALL_DOCDIR "share/doc/shapegate" CACHE PATH "Documentation folder under the prefix")
include(GNUInstallDirs)
set(SHAPEGATE_INSTALL_GAMESDIR "games" CACHE STRING "Where the game goes under the prefix (games or bin)")
set(SHAPEGATE_APP_ID "com.shapegate.shapegate")
set(_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(_staged ${CMAKE_BINARY_DIR}/packaging)

set(SHAPEGATE_PROGRAMS shapegate shapegate-sim shapegate-content)
install(TARGETS ${SHAPEGATE_PROGRAMS} RUNTIME DESTINATION ${SHAPEGATE_INSTALL_GAMESDIR})
install(FILES ${_packaging}/shapegate.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${_packaging}/${SHAPEGATE_APP_ID}.metainfo.xml ${_staged}/${SHAPEGATE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${_staged}/${SHAPEGATE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_packaging}/shapegate.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Debian's own: the copyright file and (below) the compressed changelog beside the licence.
install(FILES ${_packaging}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icon drawn from the SVG in every hicolor size a menu or task bar asks for.
find_program(RSVG_CONVERT rsvg-convert)
set(SHAPEGATE_ICON_SIZES 16 24 32 48 64 128 256 512)
if(RSVG_CONVERT)
  set(_icons "")
  foreach(_size IN LISTS SHAPEGATE_ICON_SIZES)
    set(_png ${_staged}/icons/${_size}/shapegate.png)
    add_custom_command(OUTPUT ${_png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_staged}/icons/${_size}
      COMMAND ${RSVG_CONVERT} -w ${_size} -h ${_size} -o ${_png} ${_packaging}/shapegate.svg
      DEPENDS ${_packaging}/shapegate.svg VERBATIM)
    list(APPEND _icons ${_png})
    install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps)
  endforeach()
  add_custom_target(shapegate_icons ALL DEPENDS ${_icons})
else()
  message(WARNING "rsvg-convert (librsvg2-bin) not found: only the scalable icon is installed")
endif()

find_program(GZIP gzip)
if(GZIP)
  configure_file(${_packaging}/changelog.in ${_staged}/changelog @ONLY)
  add_custom_command(OUTPUT ${_staged}/changelog.gz
    COMMAND ${GZIP} -9nkf ${_staged}/changelog
    DEPENDS ${_staged}/changelog VERBATIM)
  add_custom_target(shapegate_changelog ALL DEPENDS ${_staged}/changelog.gz)
  install(FILES ${_staged}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Manual pages made from each program's own --help and --version, so they never disagree.
find_program(HELP2MAN help2man)
if(HELP2MAN AND GZIP)
  set(_names "shapegate=small 3D casual game of shapes and gates"
             "shapegate-sim=runs Shapegate headless from a scenario and writes its trace"
             "shapegate-content=checks a Shapegate content server file as the game reads it")
  set(_pages "")
  foreach(_entry IN LISTS _names)
    string(REPLACE "=" ";" _pair "${_entry}")
    list(GET _pair 0 _program)
    list(GET _pair 1 _name)
    set(_page ${_staged}/man/${_program}.6)
    add_custom_command(OUTPUT ${_page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_staged}/man
      COMMAND ${HELP2MAN} --no-info --section=6 --name=${_name} --output=${_page} $<TARGET_FILE:${_program}>
      COMMAND ${GZIP} -9nf ${_page}
      DEPENDS ${_program} VERBATIM)
    list(APPEND _pages ${_page}.gz)
    install(FILES ${_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endforeach()
  add_custom_target(shapegate_manual_pages ALL DEPENDS ${_pages})
endif()
