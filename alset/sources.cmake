list(APPEND BEMO_CORE_SOURCES
  alset/alset_logic.cpp
  alset/alset_controller.cpp
  alset/clock_logic.cpp
  alset/record_page.cpp)
list(APPEND BEMO_WIN_SOURCES
  alset/alset.cpp
  alset/alset_view.cpp
  alset/alset_system.cpp
  alset/clock_popup.cpp)
