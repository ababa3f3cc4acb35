bemo_test(core_tests
  SOURCES
    core/cmdline_test.cpp
    core/cmdlines_test.cpp
  LIBS bemo_core)
