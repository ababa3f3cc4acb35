list(APPEND BEMO_CORE_SOURCES
  windows/remind_logic.cpp
  windows/rest_logic.cpp)
list(APPEND BEMO_WIN_SOURCES
  windows/builtin_pictures.cpp
  windows/picture_box.cpp
  windows/passwd.cpp
  windows/remind.cpp
  windows/rest.cpp
  windows/rest_desktops.cpp
  windows/rest_hold.cpp
  windows/rest_hook.cpp
  windows/rest_password.cpp)
