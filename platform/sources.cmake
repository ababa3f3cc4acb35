list(APPEND BEMO_WIN_SOURCES
  platform/app.cpp
  platform/clock.cpp
  platform/text.cpp
  platform/process.cpp
  platform/settings_file.cpp
  platform/delay_imports.cpp)
