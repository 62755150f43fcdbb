# A QEP file is read from outside (the pivot of every conversion, and designs
# taken from machine discs): arbitrary bytes must give a result code.
hoop_add_fuzzer(engine_qep_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_qep_fuzz.cpp LIBS hoopconv_core
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/engine_qep)
