target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/typestore.h
  ${CMAKE_CURRENT_LIST_DIR}/typestore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assisting.h
  ${CMAKE_CURRENT_LIST_DIR}/assisting.cpp
)
target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/addwnd.h
  ${CMAKE_CURRENT_LIST_DIR}/addwnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/assistwnd.h
  ${CMAKE_CURRENT_LIST_DIR}/assistwnd.cpp
)
