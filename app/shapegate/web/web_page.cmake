# The game as a web page: shapegate.html with shapegate.js, shapegate.wasm, shapegate.worker.js
# (the threads' start-up) and shapegate.data (the fonts) beside it, in build/web/app.
add_executable(shapegate shapegate/web_main.cpp)
target_link_libraries(shapegate PRIVATE sg_game sg_engine_sdl)
set_target_properties(shapegate PROPERTIES SUFFIX ".html")
set(_web ${CMAKE_CURRENT_SOURCE_DIR}/shapegate/web)
set(_fonts /usr/share/fonts/truetype/dejavu)
target_link_options(shapegate PRIVATE
  # Threads: the analytics worker, the synthesizer's voices, picture decoding, as on the desktop.
  # Started with the page, since a page's thread cannot wait for a new one to start.
  -sPTHREAD_POOL_SIZE=20
  # Fixed: the page's code reads the game's memory directly (downloads, the trace), which a
  # growing shared memory would move under it.
  -sINITIAL_MEMORY=256MB
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web,worker
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  # SDL's web audio resumes the browser's audio on the player's first touch (in a file: the
  # names start with a $ that a shell would take for its own).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web}/library_functions.json"
  # Debian's emscripten 3.1.6 crashes minifying the page at -O1 and above.
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${_web}/shell.html"
  "SHELL:--pre-js ${_web}/pre.js"
  # The fonts, at the paths the desktop finds them (Debian's fonts-dejavu-core).
  "SHELL:--preload-file ${_fonts}/DejaVuSans.ttf@${_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${_fonts}/DejaVuSans-Bold.ttf@${_fonts}/DejaVuSans-Bold.ttf")
set_property(TARGET shapegate APPEND PROPERTY LINK_DEPENDS ${_web}/shell.html ${_web}/pre.js)
