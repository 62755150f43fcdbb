# One target for each reader of EXP, XXX, EMD, VST, extensionless, PCS, PCM,
# VP3, SHV and CND designs: arbitrary bytes as the source of a conversion to
# QEP give a result code, never a crash. The real sample designs seed them.
foreach(format exp xxx emd vst noext pcs pcm vp3 shv cnd)
  hoop_add_fuzzer(formats_other_${format}_fuzz
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/formats_other_fuzz.cpp
    LIBS hoopconv_core
    CORPUS ${HOOP_SAMPLES_DIR})
  target_compile_definitions(formats_other_${format}_fuzz PRIVATE HOOP_FUZZ_FORMAT="${format}")
endforeach()
