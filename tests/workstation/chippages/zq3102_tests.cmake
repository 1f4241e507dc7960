target_sources(chippages_tests PRIVATE workstation/chippages/zq3102_test.cpp)
