# A batch conversion of a folder tree of 1,000 designs to PES with the real engine.
hoop_add_bench(commands_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/commands_bench.cpp
  LIBS hoopbatch hoopconv_core)
