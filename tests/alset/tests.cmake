# The settings dialog: its rules and controller without a window, and the
# real dialog in bemo.exe driven by window messages.
bemo_test(alset_logic_tests
  SOURCES alset/alset_logic_test.cpp
  LIBS bemo_core
  TIMEOUT 60)

if(WIN32)
  bemo_test(alset_window_tests RUNS_BEMO
    SOURCES alset/alset_window_test.cpp
    SESSION 1
    COST 10
    TIMEOUT 600)
  # Fixtures of settings files, read from the source tree.
  target_compile_definitions(alset_window_tests PRIVATE BEMO_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}")
endif()
