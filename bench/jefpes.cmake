# Converting a 100,000-stitch design to PES and back, beside a plain file copy.
hoop_add_bench(jefpes_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/jefpes_bench.cpp
  LIBS hoopconv_core)
