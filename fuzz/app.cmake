# The desktop program's readers of outside input: the settings store, the
# design notes file, file-name patterns and the names made from a design's
# name. They build without Qt.
set(app_fuzz_root ${CMAKE_CURRENT_LIST_DIR}/..)
hoop_add_fuzzer(app_inputs_fuzz
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_inputs_fuzz.cpp
          ${app_fuzz_root}/platform/forms/Settings.cpp
          ${app_fuzz_root}/platform/forms/FileList.cpp
          ${app_fuzz_root}/app/DesignInfo.cpp
          ${app_fuzz_root}/app/GalleryLayout.cpp
          ${app_fuzz_root}/app/ColourOverrideWriter.cpp
  LIBS hoopbasic hoopini
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/app)
target_include_directories(app_inputs_fuzz PRIVATE ${app_fuzz_root}/platform/forms ${app_fuzz_root}/app)
