# LzHuff at levels 0 and 4 against zlib (level 6 and inflate) on the same data.
find_package(ZLIB)
if(ZLIB_FOUND)
  hoop_add_bench(compress_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/compress_bench.cpp LIBS ck21mfcd ZLIB::ZLIB)
endif()
