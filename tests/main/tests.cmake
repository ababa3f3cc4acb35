bemo_test(tray_logic_tests
  SOURCES
    main/tick_test.cpp
    main/tick_days_test.cpp
    main/system_actions_test.cpp
    main/tray_service_test.cpp
  LIBS bemo_core)

if(WIN32)
  # The recording stand-in for the system's shutdown tool, in a folder of its
  # own so no real run of the program picks it up by accident.
  add_executable(shutdown_recorder main/shutdown_recorder.cpp)
  set_target_properties(shutdown_recorder PROPERTIES OUTPUT_NAME shutdown
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testbin)

  bemo_test(tray_tests RUNS_BEMO
    SOURCES main/tray_test.cpp
    DEPENDS shutdown_recorder
    SESSION 2
    COST 20
    TIMEOUT 300)
endif()
