# Printing: a catalogue of a large folder printed into a PDF file.
if(HOOP_GUI)
  hoop_add_bench(print_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/print_bench.cpp LIBS hoopview_app)
endif()
