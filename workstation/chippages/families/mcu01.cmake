# target_sources(workstation_chippages PRIVATE families/mcu01.cpp)
