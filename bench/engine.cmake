# The conversion road against plain file copies of the same design.
hoop_add_bench(convert_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/convert_bench.cpp LIBS hoopconv_core)
