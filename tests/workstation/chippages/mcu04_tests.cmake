target_sources(chippages_tests PRIVATE workstation/chippages/mcu04_test.cpp)
