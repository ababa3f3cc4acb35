list(APPEND BEMO_CORE_SOURCES
  main/system_actions.cpp
  main/tick.cpp
  main/tray_service.cpp)
list(APPEND BEMO_WIN_SOURCES
  main/system_actions_win.cpp
  main/tick_host_win.cpp
  main/tray_icon.cpp
  main/menu_images.cpp
  main/tray_form.cpp)
