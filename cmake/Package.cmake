# `cpack -G DEB` in a build folder makes the Debian package of what cmake/Install.cmake installs
# (scripts/package.sh does the whole thing). Its library dependencies are worked out from the
# binaries by dpkg-shlibdeps; the font comes from the system's font package, and libcurl,
# which the game loads with its first request rather than linking it, is named here.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "shapegate")
set(CPACK_PACKAGE_VENDOR "The Shapegate developers")
set(CPACK_PACKAGE_CONTACT "The Shapegate developers <developers@shapegate.invalid>")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small 3D casual game of shapes and gates")
# The synopsis is the summary above; this is the text under it.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The figure runs by itself along an endless zig-zag road of blocks. On some\n"
  "blocks stands a gate whose opening is a sphere, a triangle or a rectangle:\n"
  "change the figure's shape to fit through. Three difficulties, each with its\n"
  "own best score. Plays with the mouse, the keyboard or a game controller.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4 (>= 7.87) | libcurl3-gnutls (>= 7.87)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
include(CPack)
