# Faults injected into the real bemo.exe under Wine: killed writers, settings
# that cannot be written, huge settings files, a stale result slot and random
# command lines.
if(WIN32)
  bemo_test(fault_tests
    SOURCES
      faults/fault_test.cpp
      support/process_helpers.cpp
    LIBS bemo_win
    ARGS "$<TARGET_FILE:bemo>"
    TIMEOUT 600)
  add_dependencies(fault_tests bemo)
endif()
