target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mainwnd_geometry.cpp
)
