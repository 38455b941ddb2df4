# The browser build's libraries: Debian's emscripten, and SDL2, libpng, libjpeg-turbo,
# freetype, zlib and SQLite built from Debian's source packages into one prefix by
# scripts/web.sh. They are linked by the full path of each archive: a bare -lSDL2 makes
# emscripten reach for its own downloadable copy, which is not there offline. The header-only
# libraries (GLM, nlohmann-json, CLI11) are Debian's own, seen through links in the prefix so
# that no host header folder is ever on the include path.
set(SHAPEGATE_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "Prefix of the browser build's libraries")
if(NOT EXISTS "${SHAPEGATE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${SHAPEGATE_WEB_PREFIX}: build the page with scripts/web.sh")
endif()

function(shapegate_web_library target archive)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(_archives "")
  foreach(_a IN ITEMS ${archive} ${ARGN})
    list(APPEND _archives "${SHAPEGATE_WEB_PREFIX}/lib/${_a}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${_archives}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${SHAPEGATE_WEB_PREFIX}/include;${SHAPEGATE_WEB_PREFIX}/include/SDL2")
endfunction()

shapegate_web_library(ZLIB::ZLIB libz.a)
shapegate_web_library(SQLite::SQLite3 libsqlite3.a)
shapegate_web_library(SDL2::SDL2 libSDL2.a)
shapegate_web_library(Freetype::Freetype libfreetype.a libz.a)
set_property(TARGET Freetype::Freetype APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${SHAPEGATE_WEB_PREFIX}/include/freetype2")
shapegate_web_library(PNG::PNG libpng16.a libz.a)
shapegate_web_library(JPEG::JPEG libjpeg.a)
foreach(_header_only IN ITEMS glm::glm nlohmann_json::nlohmann_json CLI11::CLI11)
  add_library(${_header_only} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${_header_only} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${SHAPEGATE_WEB_PREFIX}/host-include")
endforeach()
# Every object shares the page's memory with the worker threads.
add_compile_options(-pthread)
add_link_options(-pthread)
set(THREADS_PREFER_PTHREAD_FLAG ON)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set_target_properties(Threads::Threads PROPERTIES INTERFACE_COMPILE_OPTIONS "-pthread" INTERFACE_LINK_OPTIONS "-pthread")
