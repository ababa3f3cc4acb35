list(APPEND BEMO_APP_SOURCES resources/bemo.rc)
# The resource compiler reads these files; a change to one rebuilds the resources.
set(_bemo_resource_files)
foreach(f resource_ids.h bemo.manifest app.ico tray_running.ico tray_paused.ico alset.ico)
  list(APPEND _bemo_resource_files ${CMAKE_CURRENT_LIST_DIR}/${f})
endforeach()
file(GLOB _bemo_resource_gifs ${CMAKE_CURRENT_LIST_DIR}/*.gif)
list(APPEND _bemo_resource_files ${_bemo_resource_gifs})
set_source_files_properties(resources/bemo.rc PROPERTIES OBJECT_DEPENDS "${_bemo_resource_files}")
