bemo_test(data_tests
  SOURCES
    data/values_test.cpp
    data/inifile_test.cpp
    data/data_test.cpp
    data/record_test.cpp
  LIBS bemo_core)

bemo_test(settings_file_tests
  SOURCES
    data/settings_file_test.cpp
  LIBS bemo_win
  TIMEOUT 120)
