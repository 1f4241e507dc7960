# orvik_add_resources(TARGET QRC): compiles the Qt resource file QRC into
# TARGET, under the resource name of QRC's base name (Q_INIT_RESOURCE).
#
# Without Qt Svg (Debian's archive has no qt6-svg source to build it for
# Windows from), the SVG pictures are drawn at build time instead, by
# rsvg-convert, into PNGs four times their own size that the resources hold
# under the SVG's name: common/gui/svg_pixmap_drawn.cpp scales them down.
function(orvik_add_resources target qrc)
  if(TARGET Qt6::Svg)
    set_target_properties(${target} PROPERTIES AUTORCC ON)
    target_sources(${target} PRIVATE ${qrc})
    return()
  endif()

  find_program(ORVIK_RSVG_CONVERT rsvg-convert REQUIRED)
  get_filename_component(qrc ${qrc} ABSOLUTE)
  get_filename_component(name ${qrc} NAME_WE)
  get_filename_component(folder ${qrc} DIRECTORY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qrc})
  file(READ ${qrc} text)
  if(NOT text MATCHES "prefix=\"([^\"]+)\"")
    message(FATAL_ERROR "${qrc}: no qresource prefix")
  endif()
  set(prefix ${CMAKE_MATCH_1})
  string(REGEX MATCHALL "<file>[^<]+</file>" entries "${text}")

  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/drawn/${name})
  set(files)
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "</?file>" "" file ${entry})
    if(NOT file MATCHES "\\.svg$")
      list(APPEND files ${folder}/${file})
      continue()
    endif()
    set(drawn ${CMAKE_CURRENT_BINARY_DIR}/drawn/${name}/${file}.png)
    add_custom_command(
      OUTPUT ${drawn}
      COMMAND ${ORVIK_RSVG_CONVERT} --zoom 4 --output ${drawn} ${folder}/${file}
      DEPENDS ${folder}/${file}
      COMMENT "Drawing ${file} for the ${name} resources")
    set_source_files_properties(${drawn} PROPERTIES QT_RESOURCE_ALIAS ${file})
    list(APPEND files ${drawn})
  endforeach()
  qt_add_resources(${target} ${name} PREFIX ${prefix} FILES ${files})
endfunction()
