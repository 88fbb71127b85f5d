# The layers, checked on every include of the sources (the `layers` test):
#   engine/   knows no app: includes nothing of app/, screens/ or service/
#   app/      includes no screens/ but in the screen registry (app/screen_registry.cpp), and no service/ but in
#             the composition root (app/main.cpp)
#   screens/  includes no service/
#   service/  shares no code with the app (the two meet over HTTP): nothing of app/ or screens/, and of engine/
#             only the resource lookup it links (engine/device/resource_dir.h)
# An include is resolved the way the compiler does for quotes (beside the including file first, then from the
# root), so a relative path cannot step round a rule.
#
#   cmake -DROOT=DIR -P check_layers.cmake              checks the tree at DIR
#   cmake -DSELFTEST=DIR -P check_layers.cmake          checks that a forbidden include of each rule is caught,
#                                                       on small trees written under DIR
cmake_minimum_required(VERSION 3.22)

# The layer (top folder under root) an include of `file` lands in, or "" outside the tree.
function(layer_of_include root file included out)
  get_filename_component(dir ${file} DIRECTORY)
  if(EXISTS ${dir}/${included})
    get_filename_component(target ${dir}/${included} ABSOLUTE)
  else()
    get_filename_component(target ${root}/${included} ABSOLUTE)
  endif()
  file(RELATIVE_PATH rel ${root} ${target})
  if(rel MATCHES "^\\.\\./" OR NOT rel MATCHES "/")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "/.*$" "" top ${rel})
  set(${out} ${top} PARENT_SCOPE)
  set(${out}_path ${rel} PARENT_SCOPE)
endfunction()

# Whether a file of layer `from` (path `source` from the root) may include `rel` of layer `to`; sets `why`.
function(include_allowed from source to rel out why)
  set(${out} TRUE PARENT_SCOPE)
  if(from STREQUAL "engine" AND to MATCHES "^(app|screens|service)$")
    set(${out} FALSE PARENT_SCOPE)
    set(${why} "the engine knows no app, screen or service" PARENT_SCOPE)
  elseif(from STREQUAL "app" AND to STREQUAL "screens" AND NOT source STREQUAL "app/screen_registry.cpp")
    set(${out} FALSE PARENT_SCOPE)
    set(${why} "only the screen registry (app/screen_registry.cpp) knows the screens" PARENT_SCOPE)
  elseif(from MATCHES "^(app|screens)$" AND to STREQUAL "service" AND NOT source STREQUAL "app/main.cpp")
    set(${out} FALSE PARENT_SCOPE)
    set(${why} "only the composition root (app/main.cpp) knows the service" PARENT_SCOPE)
  elseif(from STREQUAL "service" AND to MATCHES "^(app|screens)$")
    set(${out} FALSE PARENT_SCOPE)
    set(${why} "the service and the app meet only over HTTP" PARENT_SCOPE)
  elseif(from STREQUAL "service" AND to STREQUAL "engine" AND NOT rel STREQUAL "engine/device/resource_dir.h")
    set(${out} FALSE PARENT_SCOPE)
    set(${why} "the service uses only the engine's resource lookup (engine/device/resource_dir.h)" PARENT_SCOPE)
  endif()
endfunction()

# Every forbidden include under root, one "FILE:LINE: includes X: WHY" line each, into `out`.
function(forbidden_includes root out)
  set(found "")
  foreach(layer engine app screens service)
    file(GLOB_RECURSE sources ${root}/${layer}/*.cpp ${root}/${layer}/*.h ${root}/${layer}/*.hpp)
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH source_rel ${root} ${source})
      file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
      foreach(line IN LISTS lines)
        if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
          continue()
        endif()
        set(included ${CMAKE_MATCH_1})
        layer_of_include(${root} ${source} ${included} to)
        if(to STREQUAL "")
          continue()
        endif()
        include_allowed(${layer} ${source_rel} ${to} ${to_path} allowed why)
        if(NOT allowed)
          list(APPEND found "${source_rel}: includes \"${included}\": ${why}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

if(DEFINED SELFTEST)
  # Each case: the file written, the include it holds, whether the check must reject it.
  set(cases
      "engine/render/a.cpp|app/app_context.h|reject"
      "engine/render/b.cpp|../../screens/core/page_splash.h|reject"
      "engine/net/c.cpp|service/demo_service.h|reject"
      "app/header.cpp|screens/core/page_splash.h|reject"
      "app/screen_registry.cpp|screens/core/page_splash.h|accept"
      "app/startup.cpp|service/demo_service.h|reject"
      "app/main.cpp|service/demo_service.h|accept"
      "screens/core/page_splash.cpp|service/demo_service.h|reject"
      "service/pages.cpp|app/app_context.h|reject"
      "service/photos.cpp|engine/device/resource_dir.h|accept"
      "service/store.cpp|engine/engine.h|reject"
      "screens/core/page_reloader.cpp|app/app_context.h|accept")
  set(failures "")
  set(index 0)
  foreach(case IN LISTS cases)
    math(EXPR index "${index} + 1")
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 file)
    list(GET parts 1 included)
    list(GET parts 2 expected)
    set(tree ${SELFTEST}/case${index})
    file(REMOVE_RECURSE ${tree})
    foreach(header app/app_context.h screens/core/page_splash.h service/demo_service.h
                   engine/device/resource_dir.h engine/engine.h)
      file(WRITE ${tree}/${header} "#pragma once\n")
    endforeach()
    file(WRITE ${tree}/${file} "#include <string>\n#include \"${included}\"\n")
    forbidden_includes(${tree} found)
    if(expected STREQUAL "reject" AND found STREQUAL "")
      list(APPEND failures "${file} including ${included} was not caught")
    elseif(expected STREQUAL "accept" AND NOT found STREQUAL "")
      list(APPEND failures "${file} including ${included} was refused: ${found}")
    endif()
  endforeach()
  if(failures)
    string(REPLACE ";" "\n  " text "${failures}")
    message(FATAL_ERROR "the layer check is wrong:\n  ${text}")
  endif()
  message(STATUS "layer check: all ${index} cases judged right")
  return()
endif()

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "check_layers.cmake needs -DROOT=... or -DSELFTEST=...")
endif()
forbidden_includes(${ROOT} found)
if(found)
  string(REPLACE ";" "\n  " text "${found}")
  message(FATAL_ERROR "includes across the layers:\n  ${text}")
endif()
message(STATUS "layers: every include keeps to its layer")
