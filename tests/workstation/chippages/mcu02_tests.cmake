target_sources(chippages_tests PRIVATE workstation/chippages/mcu02_test.cpp)
