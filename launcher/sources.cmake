list(APPEND BEMO_CORE_SOURCES
  launcher/cmdline.cpp
  launcher/cmdlines.cpp
  launcher/guard.cpp)
list(APPEND BEMO_APP_SOURCES
  launcher/bemo.cpp
  launcher/minimal_window.cpp
  launcher/minimal_tray.cpp
  launcher/minimal_remind.cpp
  launcher/minimal_passwd.cpp
  launcher/minimal_alset.cpp
  launcher/minimal_rest.cpp)
