# The class registry file and the automation host's steps are read from outside.
hoop_add_fuzzer(com_registry_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/com_registry_fuzz.cpp LIBS hoopcom
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/com_registry)
hoop_add_fuzzer(com_step_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/com_step_fuzz.cpp LIBS hoopcom
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/com_step)
