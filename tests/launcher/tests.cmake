if(WIN32)
add_executable(slot_tool support/slot_tool.cpp)
target_link_libraries(slot_tool PRIVATE bemo_win)
target_include_directories(slot_tool PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(slot_tool PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

bemo_test(launcher_tests RUNS_BEMO
  SOURCES launcher/launcher_test.cpp
  DEPENDS slot_tool
  SESSION 1)
endif()
