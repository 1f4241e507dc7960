# Windows x86-64 programs built on Debian with its MinGW-w64 cross compiler,
# the POSIX-threads flavour (std::thread and std::mutex need it).
#
# ORVIK_WINDOWS_PREFIX names the folder holding the libraries built for
# Windows (tools/windows-deps.sh); the compiler's own runtime comes first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORVIK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVIK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVIK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVIK_MINGW_TRIPLE}-windres)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVIK_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${ORVIK_MINGW_TRIPLE} ${ORVIK_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs that run from any folder on their own: the C++ runtime, libgcc and
# winpthread are linked in instead of travelling as DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
