# The readers of the 3-byte family and its wrappers: the first byte picks the
# format, the rest is the design file, converted to QEP.
hoop_add_fuzzer(tajima_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tajima_fuzzer.cpp
  LIBS hoopconv_core
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/tajima)
