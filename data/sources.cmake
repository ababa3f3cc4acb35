list(APPEND BEMO_CORE_SOURCES
  data/data.cpp
  data/wbase64.cpp)
