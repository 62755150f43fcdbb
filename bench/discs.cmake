# Writing and reading back a design on each kind of disc image, beside
# converting the same design to DST.
hoop_add_bench(disc_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/disc_bench.cpp LIBS hoopconv_core hoopsector hoopdisk)
