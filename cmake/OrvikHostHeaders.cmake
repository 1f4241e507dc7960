# A cross build takes the header-only libraries as the build machine's
# packages ship them (fmt in its header-only mode, CLI11, nlohmann-json,
# SimpleIni): they hold no compiled code for either system. The build
# machine's include folder itself must stay off the compiler's path, where its
# C library headers would shadow the target's, so each library is linked into
# a folder of its own that the targets below name.
set(ORVIK_HOST_INCLUDE_DIR /usr/include CACHE PATH "Where the build machine's header-only libraries lie")

set(ORVIK_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${ORVIK_HOST_HEADERS})
foreach(entry IN ITEMS fmt CLI nlohmann SimpleIni.h)
  if(NOT EXISTS ${ORVIK_HOST_INCLUDE_DIR}/${entry})
    message(FATAL_ERROR "${ORVIK_HOST_INCLUDE_DIR}/${entry} is missing (tools/setup.sh installs it)")
  endif()
  file(CREATE_LINK ${ORVIK_HOST_INCLUDE_DIR}/${entry} ${ORVIK_HOST_HEADERS}/${entry} SYMBOLIC)
endforeach()

function(orvik_host_header_library target)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ORVIK_HOST_HEADERS} ${ARGN})
endfunction()

orvik_host_header_library(fmt::fmt INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)
orvik_host_header_library(CLI11::CLI11)
orvik_host_header_library(nlohmann_json::nlohmann_json)
set(SIMPLEINI_INCLUDE_DIR ${ORVIK_HOST_HEADERS} CACHE PATH "SimpleIni.h's folder")
