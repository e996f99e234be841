target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/globals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/measure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ordering.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filetypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/libraryformat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/filetests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fileops.cpp
)
target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/windowmodified.cpp
  ${CMAKE_CURRENT_LIST_DIR}/libraryread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/librarysave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/librarymerge.cpp
)
target_sources(qs_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/instrumentlist.h ${CMAKE_CURRENT_LIST_DIR}/instrumentlist.cpp)
