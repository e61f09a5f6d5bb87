# Checks that the source folders include downwards only (cmake -P, run by
# ctest as the LayerOrder test). Every `#include "folder/..."` of a source
# file under one folder must name a folder of the same or a lower layer:
#
#   0 platform/  1 image/  2 filters/ codecs/  3 Controls/  4 canvas/
#   5 dialogs/ text/ batch/  6 document/  7 app/
#
# Folders of one layer do not include each other, except filters/, which is
# built on codecs/, text/, which is built on dialogs/, and batch/, which is built on dialogs/ and text/. And nothing outside platform/ includes a Qt header.
# Usage: cmake -DROOT=<source root> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: pass -DROOT=<source root>")
endif()

set(layer_platform 0)
set(layer_image 1)
set(layer_filters 2)
set(layer_codecs 2)
set(layer_Controls 3)
set(layer_canvas 4)
set(layer_dialogs 5)
set(layer_text 5)
set(layer_batch 5)
set(layer_document 6)
set(layer_app 7)
set(folders platform image filters codecs Controls canvas dialogs text batch document app)
# Same-layer includes that are allowed: <from>:<to>.
set(allowed filters:codecs text:dialogs batch:dialogs batch:text)

set(faults 0)
set(files_seen 0)
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${ROOT}/${folder})
    continue()
  endif()
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp
       ${ROOT}/${folder}/*.cc ${ROOT}/${folder}/*.inc)
  foreach(src IN LISTS sources)
    math(EXPR files_seen "${files_seen} + 1")
    file(STRINGS ${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    file(RELATIVE_PATH rel ${ROOT} ${src})
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([^/\"]+)/[^\"]*\"")
        set(to ${CMAKE_MATCH_1})
        if(DEFINED layer_${to} AND NOT to STREQUAL folder)
          if(layer_${to} GREATER layer_${folder}
             OR (layer_${to} EQUAL layer_${folder} AND NOT "${folder}:${to}" IN_LIST allowed))
            string(STRIP "${line}" line)
            message("${rel}: ${line}: ${folder}/ may not include ${to}/")
            math(EXPR faults "${faults} + 1")
          endif()
        endif()
      elseif(NOT folder STREQUAL "platform" AND line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]+|qt[a-z]*/[^>]*)>")
        string(STRIP "${line}" line)
        message("${rel}: ${line}: only platform/ includes Qt")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(files_seen EQUAL 0)
  message(FATAL_ERROR "check_layers: no source files under ${ROOT}")
endif()
if(faults GREATER 0)
  message(FATAL_ERROR "check_layers: ${faults} include(s) against the folder order")
endif()
message("check_layers: ${files_seen} files include downwards only")
