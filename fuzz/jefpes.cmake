# The JEF, SEW and PES readers of the converter: one target a format, each
# seeded with a small file the engine wrote itself.
foreach(format jef sew pes)
  hoop_add_fuzzer(${format}_reader_fuzz
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/jefpes_fuzz.cpp
    LIBS hoopconv_core
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/${format})
  target_compile_definitions(${format}_reader_fuzz PRIVATE HOOP_FUZZ_EXTENSION="${format}")
endforeach()
