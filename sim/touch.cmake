target_sources(sim PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/touch_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parse_touch_shape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/touch_pattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/touch_streamer.cpp
)
