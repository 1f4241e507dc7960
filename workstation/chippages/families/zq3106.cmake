target_sources(workstation_chippages PRIVATE families/zq3106.cpp families/zq3106_lists.cpp)
