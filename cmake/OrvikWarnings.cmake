# One place for the warning level every target of the suite is built with.
add_library(orvik_warnings INTERFACE)
if(MSVC)
  target_compile_options(orvik_warnings INTERFACE /W4 /utf-8 /permissive-)
else()
  target_compile_options(orvik_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
endif()
