# Disc images and their directories are outside input: detection and the
# listings must give a result code for any bytes, never a crash or a write
# outside the image.
hoop_add_fuzzer(disc_images_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/disc_images_fuzz.cpp
  LIBS hoopconv_core hoopsector hoopdisk
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/disc_images)

# One target per machine-disc layout: its directory sectors take the input.
set(disc_layouts fmc fdr zsk)  # in FormatType order
foreach(layout IN LISTS disc_layouts)
  list(FIND disc_layouts "${layout}" code)
  set(name disc_directory_${layout}_fuzz)
  hoop_add_fuzzer(${name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/disc_directory_fuzz.cpp
    LIBS hoopconv_core hoopsector hoopdisk
    CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/disc_directories)
  target_compile_definitions(${name} PRIVATE DISC_LAYOUT=${code})
endforeach()
