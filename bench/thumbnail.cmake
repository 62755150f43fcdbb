# Loading and drawing a large design, as the program's grid does for each cell.
hoop_add_bench(thumbnail_bench
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/thumbnail_bench.cpp
  LIBS hoopthumb_core)
