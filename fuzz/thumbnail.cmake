# One target for every reader of the thumbnail control: the first byte picks the
# format, the rest is the design file; each input is loaded and drawn.
hoop_add_fuzzer(thumbnail_fuzzer
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/thumbnail_fuzzer.cpp
  LIBS hoopthumb_core
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/thumbnail)
