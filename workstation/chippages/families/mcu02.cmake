target_sources(workstation_chippages PRIVATE families/mcu02.cpp families/mcu02_lists.cpp)
