list(APPEND BEMO_WIN_SOURCES ui/window.cpp)
