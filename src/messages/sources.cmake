target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/msgbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errorhandler.cpp
)
