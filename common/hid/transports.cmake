# Report transports (hidapi, TCP), the device watchers and the TCP report server.
target_sources(common_hid PRIVATE
  hidapi_device.cpp
  hidapi_library.cpp
  hidapi_transport.cpp
  polling_watch.cpp
  socket.cpp
  tcp_address.cpp
  tcp_device.cpp
  tcp_hello.cpp
  tcp_report_server.cpp
  tcp_transport.cpp
)

find_package(Threads REQUIRED)
target_link_libraries(common_hid PRIVATE Threads::Threads)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(HIDAPI REQUIRED IMPORTED_TARGET hidapi-hidraw)
  pkg_check_modules(UDEV REQUIRED IMPORTED_TARGET libudev)
  target_sources(common_hid PRIVATE udev_watch.cpp)
  target_link_libraries(common_hid PRIVATE PkgConfig::HIDAPI PkgConfig::UDEV)
else()
  # hidapi's own CMake package (vcpkg, Homebrew, a source build).
  find_package(hidapi REQUIRED)
  target_link_libraries(common_hid PRIVATE hidapi::hidapi)
endif()

if(WIN32)
  target_link_libraries(common_hid PRIVATE ws2_32)
endif()
