find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(nlohmann_json REQUIRED)
# The windows: Qt 6 Widgets (Svg for drawn resources, Test for the GUI tests).
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg Test)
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
# packages, which LZMA SDK's LzmaLib reads and writes too.
find_package(LibLZMA REQUIRED)

# The windows: Qt 6 Widgets, with Qt Svg for the pictures we draw as SVG,
# Qt Network for the local socket of the single-instance guard, and Qt Test
# for the GUI tests.
set(ORVIK_QT_COMPONENTS Widgets Network Svg)
if(ORVIK_BUILD_TESTS)
  list(APPEND ORVIK_QT_COMPONENTS Test)
endif()
find_package(Qt6 REQUIRED COMPONENTS ${ORVIK_QT_COMPONENTS})
