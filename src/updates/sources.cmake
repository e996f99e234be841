target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/commandqueue.h
  ${CMAKE_CURRENT_LIST_DIR}/commandqueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/updatesettings.cpp
)
