bemo_test(windows_logic_tests
  SOURCES windows/logic_test.cpp
  LIBS bemo_core)

bemo_test(windows_tests RUNS_BEMO
  SOURCES windows/windows_test.cpp
  SESSION 2
  COST 30
  TIMEOUT 240)
