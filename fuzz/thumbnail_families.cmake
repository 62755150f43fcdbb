# The thumbnail readers by family, each family a target of its own so that a
# run spends all its inputs on that family's rules: the 3-byte family, EXP, the
# formats with colours of their own, PES with the Pfaff formats and SHV, and the
# compressed HUS and VIP containers.
foreach(family "threebyte;dst,tap,t01,dsb,t03,u01,dsz,t04,t05,ksm,10o" "exp;exp"
               "colours;vst,qep,xxx,jef,sew,emd,vp3" "pecpfaff;pes,pcm,pcs,shv" "packed;hus,vip")
  list(GET family 0 name)
  list(GET family 1 extensions)
  hoop_add_fuzzer(thumbnail_${name}_fuzz
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/thumbnail_fuzzer.cpp
    LIBS hoopthumb_core
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/thumbnail)
  target_compile_definitions(thumbnail_${name}_fuzz PRIVATE HOOP_FUZZ_THUMB_EXTENSIONS="${extensions}")
endforeach()
