# The private-profile parser and writer behind the design information files.
hoop_add_fuzzer(private_profile_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/private_profile_fuzz.cpp
  LIBS hoopini
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/ini)
