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
