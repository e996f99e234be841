target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mainwnd.h
  ${CMAKE_CURRENT_LIST_DIR}/mainwnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/search.h
  ${CMAKE_CURRENT_LIST_DIR}/search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/groupfilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/librarycommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windowcommands.cpp
)
