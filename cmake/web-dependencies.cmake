# The web build's libraries: static WebAssembly builds of SDL2, SDL2_image (stb back end), FreeType, SDL2_ttf and
# pugixml that scripts/build-web-deps made from Debian's source packages. Named like the native packages' targets,
# so the engine links the same names on both platforms.
set(SOGGIORNO_WEB_PREFIX "" CACHE PATH "Install prefix of scripts/build-web-deps (its last line of output)")
if(SOGGIORNO_WEB_PREFIX STREQUAL "")
  if(DEFINED ENV{SOGGIORNO_WEB_CACHE})
    set(SOGGIORNO_WEB_PREFIX "$ENV{SOGGIORNO_WEB_CACHE}/prefix")
  else()
    set(SOGGIORNO_WEB_PREFIX "$ENV{HOME}/.cache/soggiorno-web/prefix")
  endif()
endif()

function(soggiorno_web_library target file)
  set(path ${SOGGIORNO_WEB_PREFIX}/lib/${file})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} is missing: run scripts/build-web-deps first (make web does)")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${path}
    INTERFACE_INCLUDE_DIRECTORIES "${SOGGIORNO_WEB_PREFIX}/include/SDL2;${SOGGIORNO_WEB_PREFIX}/include")
  if(ARGN)
    set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()

soggiorno_web_library(SDL2::SDL2 libSDL2.a)
soggiorno_web_library(soggiorno_web_freetype libfreetype.a)
soggiorno_web_library(SDL2_image::SDL2_image libSDL2_image.a SDL2::SDL2)
soggiorno_web_library(SDL2_ttf::SDL2_ttf libSDL2_ttf.a soggiorno_web_freetype SDL2::SDL2)
soggiorno_web_library(pugixml::pugixml libpugixml.a)
