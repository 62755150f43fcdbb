# The desktop program: opening a large folder and scrolling its grid.
if(TARGET hoopview_app)
  hoop_add_bench(app_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_bench.cpp LIBS hoopview_app)
endif()
