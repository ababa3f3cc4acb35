# Fit arithmetic, scaler and format choice: platform-free, so they also run
# in the native sanitizer build.
bemo_test(picture_logic_tests
  SOURCES picture/raster_test.cpp
  LIBS bemo_core
  TIMEOUT 60)

# Decoding and drawing, and the program's own pictures, under Wine.
bemo_test(picture_tests
  SOURCES picture/picture_test.cpp
  LIBS bemo_win
  TIMEOUT 120)
if(TARGET picture_tests)
  # Fixtures and resources are read in place, through Wine's Z: drive; the
  # resources also from bemo.exe itself.
  target_compile_definitions(picture_tests PRIVATE
    BEMO_SOURCE_DIR="Z:${CMAKE_SOURCE_DIR}"
    BEMO_EXE="Z:$<TARGET_FILE:bemo>")
  add_dependencies(picture_tests bemo)
endif()
