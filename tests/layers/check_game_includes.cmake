# Fails when a folder of the game includes a layer it must not stand on:
#   src/core/ (the global state and saved data) includes nothing of telemetry/, so the state can
#   be loaded, saved and tested without the analytics;
#   src/gameplay/ (the run) includes nothing of ui/: the screens listen to the run, not the
#   other way round;
#   src/ui/screens/ (one class a screen) includes no ui/ui_controller.hpp: the screen controller
#   holds the screens, and they reach it as a ScreenHost.
# A layer is a folder or one header (without its .hpp).
# Run as: cmake -DSOURCE_DIR=<repository> [-DRULES=folder:layer,...] -P check_game_includes.cmake
if(NOT DEFINED RULES)
  set(RULES "core:telemetry,gameplay:ui,ui/screens:ui/ui_controller")
endif()
string(REPLACE "," ";" rules "${RULES}")
set(bad "")
set(checked 0)
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 layer)
  file(GLOB_RECURSE files "${SOURCE_DIR}/src/${folder}/*.cpp" "${SOURCE_DIR}/src/${folder}/*.hpp")
  list(LENGTH files n)
  math(EXPR checked "${checked} + ${n}")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      # Written from src/ ("ui/x.hpp"), from the repository ("src/ui/x.hpp") or relative ("../ui/").
      if(line MATCHES "#[ \t]*include[ \t]*[\"<]((src/)|(\\.\\./)+)?${layer}(/|\\.hpp)")
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
        list(APPEND bad "${rel} (${folder} must not include ${layer}): ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " listing)
  message(FATAL_ERROR "game files include a layer they must not:\n  ${listing}")
endif()
message(STATUS "${checked} game files keep their layers (${RULES})")
