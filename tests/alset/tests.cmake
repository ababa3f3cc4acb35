# The settings dialog: its rules and controller without a window, and the
# real dialog in bemo.exe driven by window messages.
bemo_test(alset_logic_tests
  SOURCES alset/alset_logic_test.cpp
  LIBS bemo_core
  TIMEOUT 60)

if(WIN32)
  bemo_test(alset_window_tests
    SOURCES
      alset/alset_window_test.cpp
      support/process_helpers.cpp
    LIBS bemo_win
    ARGS "$<TARGET_FILE:bemo>"
    TIMEOUT 600)
  add_dependencies(alset_window_tests bemo)
endif()
