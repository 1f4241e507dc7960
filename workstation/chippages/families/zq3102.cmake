target_sources(workstation_chippages PRIVATE families/zq3102.cpp families/zq3102_lists.cpp)
