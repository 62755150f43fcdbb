# Converting a large design between DST and the QEP pivot, beside a plain copy
# of the same file as the floor.
hoop_add_bench(tajima_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tajima_bench.cpp
  LIBS hoopconv_core)
