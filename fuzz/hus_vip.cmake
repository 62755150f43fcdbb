# The engine's HUS and VIP source step on arbitrary files, converted to QEP:
# the first input byte picks HUS or VIP, the rest is the design file.
hoop_add_fuzzer(hus_vip_fuzz
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/hus_vip_fuzz.cpp
  LIBS hoopconv_core
  CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/hus_vip)
