# Disc images and their directories are outside input: detection and the
# listings must give a result code for any bytes, never a crash or a write
# outside the image.
hoop_add_fuzzer(disc_images_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/disc_images_fuzz.cpp
  LIBS hoopconv_core hoopsector hoopdisk
  CORPUS ${CMAKE_CURRENT_LIST_DIR}/corpus/disc_images)
