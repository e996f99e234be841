target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/commandqueue.h
  ${CMAKE_CURRENT_LIST_DIR}/commandqueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/updaterecords.h
  ${CMAKE_CURRENT_LIST_DIR}/updatesettings.h
  ${CMAKE_CURRENT_LIST_DIR}/updatesettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xmlutilities.h
  ${CMAKE_CURRENT_LIST_DIR}/xmlutilities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/updatelist.h
  ${CMAKE_CURRENT_LIST_DIR}/updatelist.cpp
)
