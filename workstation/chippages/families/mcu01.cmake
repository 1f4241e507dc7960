target_sources(workstation_chippages PRIVATE families/mcu01.cpp families/mcu01_lists.cpp)
