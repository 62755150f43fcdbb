# Writing VP3 and PCS from the engine's own design file, beside copying it.
hoop_add_bench(formats_other_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/formats_other_bench.cpp
  LIBS hoopconv_core)
