# Scaling arithmetic, placing in the work area, fitting to small screens,
# picture choice and reading order: platform-free, so they also run in the
# native sanitizer build.
bemo_test(ui_logic_tests
  SOURCES ui/layout_test.cpp
  LIBS bemo_core
  TIMEOUT 60)
