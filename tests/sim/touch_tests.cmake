target_sources(sim_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/touch_pattern_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/touch_streamer_test.cpp
)
