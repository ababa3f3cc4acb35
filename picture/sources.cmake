list(APPEND BEMO_CORE_SOURCES
  picture/raster.cpp)
list(APPEND BEMO_WIN_SOURCES
  picture/decode_jpeg.cpp
  picture/decode_gif.cpp
  picture/dib.cpp
  picture/picture.cpp
  picture/picture_load.cpp)
