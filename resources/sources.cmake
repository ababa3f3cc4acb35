list(APPEND BEMO_APP_SOURCES resources/bemo.rc)
