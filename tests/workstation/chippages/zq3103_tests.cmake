target_sources(chippages_tests PRIVATE workstation/chippages/zq3103_test.cpp)
