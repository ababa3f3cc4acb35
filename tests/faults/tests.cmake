# Faults injected into the real bemo.exe under Wine: killed writers, settings
# that cannot be written, huge settings files and a stale result slot; and
# random command lines. The two run in Wine sessions of their own.
if(WIN32)
  bemo_test(fault_tests RUNS_BEMO
    SOURCES faults/fault_test.cpp
    SESSION 2
    COST 100
    FIRST
    TIMEOUT 600)
  bemo_test(command_line_fault_tests RUNS_BEMO
    SOURCES faults/command_line_fault_test.cpp
    SESSION 4
    COST 60
    FIRST
    TIMEOUT 600)
endif()
