# The thumbnail readers of the 3-byte family and of EXP, each family a target
# of its own so that a run spends all its inputs on that family's rules.
foreach(family "threebyte;dst,tap,t01,dsb,t03,u01,dsz,t04,t05,ksm,10o" "exp;exp")
  list(GET family 0 name)
  list(GET family 1 extensions)
  hoop_add_fuzzer(thumbnail_${name}_fuzz
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/thumbnail_fuzzer.cpp
    LIBS hoopthumb_core
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/thumbnail)
  target_compile_definitions(thumbnail_${name}_fuzz PRIVATE HOOP_FUZZ_THUMB_EXTENSIONS="${extensions}")
endforeach()
