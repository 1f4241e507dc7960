target_sources(sim_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/adapter_model_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/adapter_transfers_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bootloader_model_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parse_faults_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_adapter_test.cpp
)
