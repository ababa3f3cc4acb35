list(APPEND BEMO_CORE_SOURCES ui/layout.cpp)
list(APPEND BEMO_WIN_SOURCES ui/window.cpp ui/controls.cpp ui/list_view.cpp ui/file_browser.cpp ui/dialog_loop.cpp)
