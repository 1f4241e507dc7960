target_sources(chippages_tests PRIVATE workstation/chippages/zq3120_test.cpp)
