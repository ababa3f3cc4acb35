list(APPEND BEMO_WIN_SOURCES ui/window.cpp ui/controls.cpp)
