target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/calc.h
  ${CMAKE_CURRENT_LIST_DIR}/calc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sliders.h
  ${CMAKE_CURRENT_LIST_DIR}/diagrams.h
  ${CMAKE_CURRENT_LIST_DIR}/diagrams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mainwnd_geometry.cpp
)
