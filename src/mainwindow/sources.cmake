target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mainwnd.h
  ${CMAKE_CURRENT_LIST_DIR}/mainwnd.cpp
)
