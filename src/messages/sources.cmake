target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/msgbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/errorhandler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stackcleaner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/username.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mailaddress.cpp
)
target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/reporterrorwnd.h
  ${CMAKE_CURRENT_LIST_DIR}/reporterrorwnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/guardedapplication.h
  ${CMAKE_CURRENT_LIST_DIR}/guardedapplication.cpp
)
