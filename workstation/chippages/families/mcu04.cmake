target_sources(workstation_chippages PRIVATE families/mcu04.cpp families/mcu04_lists.cpp)
