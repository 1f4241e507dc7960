target_sources(chippages_tests PRIVATE workstation/chippages/mcu01_test.cpp)
