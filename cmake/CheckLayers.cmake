# Fails when a source file includes a project header from its own layer's neighbour or from a
# layer above it. Run: cmake -DSOURCE_DIR=<path to src> -P cmake/CheckLayers.cmake
#
# Each folder below src has a rank; a file may include headers of its own folder and of folders
# of a lower rank only. Folders of one rank stay apart, so no two folders can include each other.
# A folder that is not listed fails the check, so a new folder is placed in the layers on purpose.
set(layer_ranks
  "platform/core=0" "text/core=0"                     # file system, text codecs, messages
  "model=1"                                           # long-lived state, records, settings table
  "settings/core=2"                                   # settings logic, configuration file, preferences
  "launch/core=3" "input/core=3" "options/core=3"     # logic of the windows, without widgets
  "app/core=4"                                        # main-window logic (uses the game clock)
  "platform=5"                                        # small widget helpers
  "input=6" "launch=6"                                # input page and its dialogs, game run windows
  "options=7"                                         # options dialog (holds the input page)
  "app=8"                                             # main window and About
  "=9")                                               # main.cpp

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: pass -DSOURCE_DIR=<path to src>")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

function(rank_of folder out)
  foreach(entry ${layer_ranks})
    string(FIND "${entry}" "=" eq REVERSE)
    string(SUBSTRING "${entry}" 0 ${eq} name)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${entry}" ${from} -1 rank)
    if(name STREQUAL folder)
      set(${out} ${rank} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
list(SORT sources)
set(faults "")
set(checked 0)
foreach(source ${sources})
  get_filename_component(folder "${source}" DIRECTORY)
  rank_of("${folder}" own_rank)
  if(own_rank STREQUAL "")
    list(APPEND faults "${source}: folder '${folder}' has no place in the layers")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    # Generated headers (moc, ui) and headers outside src are not project layers.
    if(NOT EXISTS "${SOURCE_DIR}/${header}")
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    get_filename_component(header_folder "${header}" DIRECTORY)
    if(header_folder STREQUAL folder)
      continue()
    endif()
    rank_of("${header_folder}" header_rank)
    if(header_rank STREQUAL "" OR NOT header_rank LESS own_rank)
      list(APPEND faults "${source} includes ${header}: '${folder}' may not depend on '${header_folder}'")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
message(STATUS "Layers kept: ${checked} project includes in ${SOURCE_DIR}")
