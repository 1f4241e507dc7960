target_sources(chippages_tests PRIVATE workstation/chippages/zq3106_test.cpp)
