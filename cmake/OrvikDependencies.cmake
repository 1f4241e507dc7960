option(ORVIK_HOST_HEADER_LIBRARIES "Take the header-only libraries from the build machine (cross builds)" OFF)
if(ORVIK_HOST_HEADER_LIBRARIES)
  include(OrvikHostHeaders)
else()
  find_package(fmt REQUIRED)
  find_package(CLI11 REQUIRED)
  find_package(nlohmann_json REQUIRED)
endif()
if(ORVIK_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(ORVIK_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()

# SimpleIni ships as a single header. Debian's copy keeps the template bodies
# behind SI_IMPLEMENTATION, upstream's does not; common/ini defines it in the
# one translation unit that includes the header, so both work without the
# Debian library (whose pkg-config file drags in ICU).
find_path(SIMPLEINI_INCLUDE_DIR SimpleIni.h REQUIRED)
add_library(SimpleIni::SimpleIni INTERFACE IMPORTED)
target_include_directories(SimpleIni::SimpleIni INTERFACE ${SIMPLEINI_INCLUDE_DIR})
target_compile_definitions(SimpleIni::SimpleIni INTERFACE SI_NO_CONVERSION)

# liblzma's raw LZMA1 coder writes and reads the streams of Parcelor's
# packages, which LZMA SDK's LzmaLib reads and writes too. xz's own CMake
# package, where there is one, knows how its library was built (a static
# Windows liblzma needs LZMA_API_STATIC); CMake's module covers the rest.
find_package(liblzma CONFIG QUIET)
if(NOT TARGET LibLZMA::LibLZMA)
  find_package(LibLZMA REQUIRED)
endif()

# The windows: Qt 6 Widgets, with Qt Svg for the pictures we draw as SVG,
# Qt Network for the local socket of the single-instance guard, and Qt Test
# for the GUI tests and the benchmarks that drive a window. A Qt without Svg
# (the Windows build's) takes the pictures drawn at build time instead
# (cmake/OrvikResources.cmake).
if(ORVIK_BUILD_GUI)
  option(ORVIK_QT_SVG "Draw the SVG pictures with Qt Svg, else at build time with rsvg-convert" ON)
  set(ORVIK_QT_COMPONENTS Widgets Network)
  if(ORVIK_QT_SVG)
    list(APPEND ORVIK_QT_COMPONENTS Svg)
  endif()
  if(ORVIK_BUILD_TESTS OR ORVIK_BUILD_BENCH)
    list(APPEND ORVIK_QT_COMPONENTS Test)
  endif()
  find_package(Qt6 REQUIRED COMPONENTS ${ORVIK_QT_COMPONENTS})
  include(OrvikResources)
endif()
