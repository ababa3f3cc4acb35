list(APPEND BEMO_CORE_SOURCES
  launcher/cmdline.cpp
  launcher/cmdlines.cpp
  launcher/guard.cpp)
list(APPEND BEMO_APP_SOURCES
  launcher/bemo.cpp)
