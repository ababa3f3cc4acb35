# Tray service: the scheduler tick over many entries, and the minimal window
# process that scripts/bench-idle measures the idle tray against.
add_executable(tick_bench bench/tick_bench.cpp)
target_link_libraries(tick_bench PRIVATE bemo_win)
target_include_directories(tick_bench PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(tick_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

add_executable(idle_window WIN32 bench/idle_window.cpp)
set_target_properties(idle_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# Settings store: load and save of a settings file with 1,000 entries.
add_executable(settings_bench bench/settings_bench.cpp)
target_link_libraries(settings_bench PRIVATE bemo_win)
target_include_directories(settings_bench PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(settings_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)

# Notification windows: time from starting "bemo.exe remind ..." to its
# window being visible, against a minimal window program in the same run.
add_executable(minimal_window WIN32 bench/minimal_window.cpp)
set_target_properties(minimal_window PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_executable(show_bench bench/show_bench.cpp)
set_target_properties(show_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
add_dependencies(show_bench bemo minimal_window)
