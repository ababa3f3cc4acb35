# Whole-system scenarios: the real program under Wine driven through the
# notification-area icon with real mouse clicks (xdotool) and keys, with a
# recording shutdown.exe beside it. The scenarios share the one tray of the
# session, so they run one after the other in one executable.
if(WIN32)
  bemo_test(scenario_tests RUNS_BEMO
    SOURCES e2e/scenario_test.cpp
    DEPENDS shutdown_recorder
    SESSION 1
    COST 100
    FIRST
    TIMEOUT 900)
endif()

# The release package unpacked into a fresh Wine prefix and started there
# (host side: it makes its own prefix and X server).
if(WIN32 AND CMAKE_HOST_UNIX)
  get_filename_component(BEMO_BUILD_ROOT ${CMAKE_BINARY_DIR} DIRECTORY)
  add_test(NAME package_test COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/package_test.sh)
  set_tests_properties(package_test PROPERTIES TIMEOUT 600 COST 40 FIXTURES_REQUIRED cross_build
    ENVIRONMENT "BEMO_BUILD=${BEMO_BUILD_ROOT};BEMO_OUT=${CMAKE_BINARY_DIR}")
endif()

# The MSI package installed, started, upgraded and removed with Wine's
# msiexec in a copy of the prefix (host side: its own X server).
if(WIN32 AND CMAKE_HOST_UNIX)
  add_test(NAME msi_test COMMAND ${CMAKE_SOURCE_DIR}/tests/e2e/msi_test.sh)
  set_tests_properties(msi_test PROPERTIES TIMEOUT 300 COST 40 FIXTURES_REQUIRED cross_build
    ENVIRONMENT "BEMO_BUILD=${BEMO_BUILD_ROOT};BEMO_OUT=${CMAKE_BINARY_DIR}")
endif()
