# The expander on arbitrary bytes, and compress -> expand at a level taken
# from the first byte. Seeds: the streams in tests/compress/data.
hoop_add_fuzzer(compress_expand_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/compress_expand_fuzz.cpp
  LIBS ck21mfcd CORPUS ${CMAKE_SOURCE_DIR}/tests/compress/data)
hoop_add_fuzzer(compress_roundtrip_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/compress_roundtrip_fuzz.cpp
  LIBS ck21mfcd CORPUS ${CMAKE_SOURCE_DIR}/tests/compress/data)
