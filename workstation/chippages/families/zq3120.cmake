target_sources(workstation_chippages PRIVATE families/zq3120.cpp)
