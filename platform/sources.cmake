list(APPEND BEMO_WIN_SOURCES
  platform/app.cpp
  platform/clock.cpp
  platform/media_player.cpp
  platform/text.cpp
  platform/process.cpp
  platform/settings_file.cpp
  platform/record_file.cpp
  platform/delay_imports.cpp)
