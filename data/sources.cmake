list(APPEND BEMO_CORE_SOURCES
  data/data.cpp
  data/inifile.cpp
  data/record.cpp
  data/values.cpp
  data/wbase64.cpp)
