target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/groupsdata.h
  ${CMAKE_CURRENT_LIST_DIR}/groupsdata.cpp
)
target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/tvlistbox.h
  ${CMAKE_CURRENT_LIST_DIR}/tvlistbox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/groupswnd.h
  ${CMAKE_CURRENT_LIST_DIR}/groupswnd.cpp
)
