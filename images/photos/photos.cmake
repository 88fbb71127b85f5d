# Demo photos for the demo service. Every images/photos/photo_NN.svg (NN = 01, 02, ...) is rasterised once at its
# drawn size, 640 x 360, and turned into three JPEGs in ${SOGGIORNO_RES_DIR}/photos:
#   photo_NN_185x95.jpg   list thumbnail
#   photo_NN_177x99.jpg   detail-screen thumbnail
#   photo_NN_640x360.jpg  gallery photo
# Each size is scaled to cover and cut from the centre, so the non-16:9 thumbnails lose a sliver at top and bottom.
# The SVGs are drawn by generate.py and kept in the tree; the build only rasterises them, and a photo is made again
# only when its own SVG changes. Included by images/CMakeLists.txt once it has defined the target soggiorno_images.

# A function, so that its working variables stay out of the including directory's scope.
function(soggiorno_add_photos source_dir)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  find_program(SOGGIORNO_CONVERT NAMES convert magick REQUIRED)

  set(count 36) # the demo service's photo numbers run from 1 to this
  set(sizes 185x95 177x99 640x360)
  set(out ${SOGGIORNO_RES_DIR}/photos)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/photos)
  file(MAKE_DIRECTORY ${out} ${work})

  file(GLOB sources CONFIGURE_DEPENDS ${source_dir}/photo_*.svg)
  list(SORT sources)

  # The service asks for photos by number alone: a gap in the numbering would be a photo that never arrives.
  foreach(number RANGE 1 ${count})
    if(number LESS 10)
      set(number "0${number}")
    endif()
    if(NOT EXISTS ${source_dir}/photo_${number}.svg)
      message(FATAL_ERROR "demo photo photo_${number}.svg is missing (run images/photos/generate.py)")
    endif()
  endforeach()

  set(outputs "")
  foreach(svg IN LISTS sources)
    get_filename_component(name ${svg} NAME_WE)
    if(NOT name MATCHES "^photo_[0-9][0-9]$")
      message(FATAL_ERROR "demo photo with an unusable file name: ${svg} (expected photo_NN.svg)")
    endif()
    set(png ${work}/${name}.png)
    set(commands COMMAND ${RSVG_CONVERT} --width=640 --height=360 --format=png --output=${png} ${svg})
    set(jpegs "")
    foreach(size IN LISTS sizes)
      set(jpeg ${out}/${name}_${size}.jpg)
      # -strip keeps dates and profiles out of the files, so a rebuild writes the same bytes.
      list(APPEND commands COMMAND ${SOGGIORNO_CONVERT} ${png} -resize ${size}^ -gravity center -extent ${size}
           -strip -sampling-factor 4:2:0 -quality 85 ${jpeg})
      list(APPEND jpegs ${jpeg})
    endforeach()
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${svg})
    add_custom_command(
      OUTPUT ${jpegs}
      BYPRODUCTS ${png}
      ${commands}
      DEPENDS ${svg}
      COMMENT "Rasterising demo photo ${rel}"
      VERBATIM)
    list(APPEND outputs ${jpegs})
  endforeach()

  list(LENGTH sources photo_source_count)
  message(STATUS "Soggiorno demo photos: ${photo_source_count} SVG sources")

  add_custom_target(soggiorno_photos ALL DEPENDS ${outputs})
endfunction()

soggiorno_add_photos(${CMAKE_CURRENT_LIST_DIR})
add_dependencies(soggiorno_images soggiorno_photos)
