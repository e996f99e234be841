target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/globals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/measure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ordering.cpp
)
target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/windowmodified.cpp
)
target_sources(qs_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/instrumentlist.h ${CMAKE_CURRENT_LIST_DIR}/instrumentlist.cpp)
