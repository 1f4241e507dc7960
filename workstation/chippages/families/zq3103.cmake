target_sources(workstation_chippages PRIVATE families/zq3103.cpp families/zq3103_lists.cpp)
