# The app in the browser: soggiorno.js, soggiorno.wasm and soggiorno.data (the resources the first screens need,
# preloaded at /assets) in SOGGIORNO_WEB_OUT, beside the files fetched on demand: the "@2" images (images/) and
# the Japanese font (fonts/). The page shell (index.html, manifest, service worker) is written by
# scripts/web-shell.
set(SOGGIORNO_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Where the web build is written")
set(web_assets ${CMAKE_BINARY_DIR}/assets)
file(MAKE_DIRECTORY ${web_assets}/images ${web_assets}/fonts ${SOGGIORNO_WEB_OUT}/images ${SOGGIORNO_WEB_OUT}/fonts)

find_program(SOGGIORNO_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_file(SOGGIORNO_LATIN_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_file(SOGGIORNO_LATIN_BOLD_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu NO_CMAKE_FIND_ROOT_PATH
          REQUIRED)
find_file(SOGGIORNO_JAPANESE_FONT ipagp.ttf PATHS /usr/share/fonts/opentype/ipafont-gothic
          /usr/share/fonts/truetype/ipafont-gothic NO_CMAKE_FIND_ROOT_PATH REQUIRED)

# The 1x images go into the preloaded data; the "@2" variants are fetched only on screens dense enough for them.
set(web_inputs "")
set(web_outputs "")
foreach(png IN LISTS SOGGIORNO_IMAGE_OUTPUTS)
  get_filename_component(name ${png} NAME)
  if(name MATCHES "@2\\.png$")
    set(target_file ${SOGGIORNO_WEB_OUT}/images/${name})
  else()
    set(target_file ${web_assets}/images/${name})
  endif()
  list(APPEND web_inputs ${png})
  list(APPEND web_outputs ${target_file})
  add_custom_command(OUTPUT ${target_file} COMMAND ${CMAKE_COMMAND} -E copy ${png} ${target_file} DEPENDS ${png}
                     VERBATIM)
endforeach()

# DejaVu cut down to what the ten languages' texts use (Latin, Cyrillic, punctuation, currency and the few symbols
# of the interface): a sixth of the full faces.
set(web_font_unicodes "U+0020-007E,U+00A0-017F,U+0192,U+0218-021B,U+02C6-02DD,U+0300-0308,U+0400-045F,U+0490-0491,U+2010-2027,U+2030-203A,U+2044,U+20AC,U+20BD,U+2116,U+2122,U+2190-2195,U+2212,U+2260-2265,U+25A0-25CF,U+2605-2606,U+2713-2714,U+FFFD")
foreach(font IN ITEMS SOGGIORNO_LATIN_FONT SOGGIORNO_LATIN_BOLD_FONT)
  get_filename_component(name ${${font}} NAME)
  set(out ${web_assets}/fonts/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${SOGGIORNO_PYTHON3} -m fontTools.subset ${${font}} --unicodes=${web_font_unicodes}
            --layout-features=* --output-file=${out}
    DEPENDS ${${font}} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Subsetting ${name} for the web build"
    VERBATIM)
  list(APPEND web_outputs ${out})
endforeach()
set(japanese_out ${SOGGIORNO_WEB_OUT}/fonts/ipagp.ttf)
add_custom_command(OUTPUT ${japanese_out} COMMAND ${CMAKE_COMMAND} -E copy ${SOGGIORNO_JAPANESE_FONT} ${japanese_out}
                   DEPENDS ${SOGGIORNO_JAPANESE_FONT} VERBATIM)
list(APPEND web_outputs ${japanese_out})

set(web_assets_stamp ${CMAKE_BINARY_DIR}/assets.stamp)
add_custom_command(OUTPUT ${web_assets_stamp} COMMAND ${CMAKE_COMMAND} -E touch ${web_assets_stamp}
                   DEPENDS ${web_outputs} VERBATIM)
add_custom_target(soggiorno_web_assets DEPENDS ${web_assets_stamp})
add_dependencies(soggiorno_web_assets soggiorno_images)

add_executable(soggiorno app/main_web.cpp)
target_link_libraries(soggiorno PRIVATE soggiorno_app)
# The preloaded files' folder in the page's file system: the app's resource folder.
set(web_assets_mount /assets)
target_compile_definitions(soggiorno PRIVATE SOGGIORNO_WEB_ASSETS="${web_assets_mount}")
# Where the engine's text renderer finds the preloaded faces (engine/render/web_font_lookup.cpp).
set_property(SOURCE ${CMAKE_SOURCE_DIR}/engine/render/web_font_lookup.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             SOGGIORNO_WEB_FONT_DIR="${web_assets_mount}/fonts")
add_dependencies(soggiorno soggiorno_web_assets)
# The page-side code linked into soggiorno.js: a change in it links the program again.
set(web_pre_js ${CMAKE_SOURCE_DIR}/engine/device/web_storage.pre.js ${CMAKE_SOURCE_DIR}/engine/input/web_keyboard.pre.js
               ${CMAKE_SOURCE_DIR}/engine/render/web_pictures.pre.js)
set(web_link_depends ${web_assets_stamp} ${web_pre_js})
set_target_properties(soggiorno PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SOGGIORNO_WEB_OUT}
                      LINK_DEPENDS "${web_link_depends}")
list(TRANSFORM web_pre_js PREPEND "SHELL:--pre-js ")
target_link_options(soggiorno PRIVATE
  -sFETCH=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -lidbfs.js
  # The renderer needs no WebGL extension; enabling every one the browser has, as the default does, costs each
  # start tens of milliseconds of calls into the GPU process before the first frame.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # Transfers are kept in memory only (engine/net/fetch_engine.cpp): the browser storage the Fetch library could
  # keep them in is not used, and opening it held every start until the storage answered.
  -sFETCH_SUPPORT_INDEXEDDB=0
  ${web_pre_js}
  "SHELL:--preload-file ${web_assets}@${web_assets_mount}")
