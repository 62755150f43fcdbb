# The batch conversion's walk over folders whose names come from outside.
hoop_add_fuzzer(batch_names_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/batch_names_fuzz.cpp
          ${CMAKE_CURRENT_LIST_DIR}/../platform/forms/FileList.cpp
  LIBS hoopbatch
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/batch_names)
target_include_directories(batch_names_fuzz PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../platform/forms)
