# The desktop program: opening a large folder and scrolling its grid.
if(HOOP_GUI)
  hoop_add_bench(app_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_bench.cpp LIBS hoopview_app)
endif()
