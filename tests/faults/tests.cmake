# Faults injected into the real bemo.exe under Wine: killed writers, settings
# that cannot be written, huge settings files, a stale result slot and random
# command lines.
if(WIN32)
  bemo_test(fault_tests RUNS_BEMO
    SOURCES faults/fault_test.cpp
    SESSION 2
    COST 100
    TIMEOUT 600)
endif()
