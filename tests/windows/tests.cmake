bemo_test(windows_logic_tests
  SOURCES windows/logic_test.cpp
  LIBS bemo_core)

bemo_test(windows_tests
  SOURCES
    windows/windows_test.cpp
    support/desktop.cpp
    support/process_helpers.cpp
  LIBS bemo_win
  ARGS "$<TARGET_FILE:bemo>"
  TIMEOUT 240)
if(TARGET windows_tests)
  add_dependencies(windows_tests bemo)
endif()

# Every window on displays of every common scale and size: one case per
# display, each on a Wine desktop of its own (see the file's head).
if(WIN32)
  bemo_test(display_scale_tests
    SOURCES
      windows/scale_test.cpp
      support/desktop.cpp
      support/process_helpers.cpp
    LIBS bemo_win
    ARGS "$<TARGET_FILE:bemo>" "--gtest_filter=Cases/*"
    TIMEOUT 900)
  target_compile_definitions(display_scale_tests PRIVATE BEMO_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}")
  add_dependencies(display_scale_tests bemo)
endif()
