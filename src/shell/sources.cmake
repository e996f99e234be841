target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/appversion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keymap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unitswitch.h
  ${CMAKE_CURRENT_LIST_DIR}/unitswitch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures.h
  ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp
)
target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/windowhelpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windowbuilder.h
  ${CMAKE_CURRENT_LIST_DIR}/windowbuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app.h
  ${CMAKE_CURRENT_LIST_DIR}/app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splashwnd.h
  ${CMAKE_CURRENT_LIST_DIR}/splashwnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/prefswnd.h
  ${CMAKE_CURRENT_LIST_DIR}/prefswnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup.h
  ${CMAKE_CURRENT_LIST_DIR}/startup.cpp
)
target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/menubar.h
  ${CMAKE_CURRENT_LIST_DIR}/menubar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/helpmenu.h
  ${CMAKE_CURRENT_LIST_DIR}/helpmenu.cpp
)
