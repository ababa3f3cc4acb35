bemo_test(windows_logic_tests
  SOURCES windows/logic_test.cpp
  LIBS bemo_core)

bemo_test(windows_tests RUNS_BEMO
  SOURCES windows/windows_test.cpp
  SESSION 4
  COST 30
  TIMEOUT 240)

# Every window on displays of every common scale and size: one case per
# display, each on a Wine desktop of its own (see the file's head). It sets
# the display scale of the session's new processes, so it has a session of
# its own.
bemo_test(display_scale_tests RUNS_BEMO
  SOURCES windows/scale_test.cpp
  ARGS "--gtest_filter=Cases/*"
  SESSION 3
  COST 120
  FIRST
  TIMEOUT 900)
if(TARGET display_scale_tests)
  target_compile_definitions(display_scale_tests PRIVATE BEMO_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}")
endif()
