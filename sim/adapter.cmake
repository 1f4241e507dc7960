target_sources(sim PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/adapter_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/answer_time.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bootloader_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chip_families.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_answers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/memory_transfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parse_faults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/simulated_adapter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/target_chip.cpp
)
