target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/failures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stackframes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/guard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/numbers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text.h
  ${CMAKE_CURRENT_LIST_DIR}/text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/seams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cursor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folderitem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/safesave.h
  ${CMAKE_CURRENT_LIST_DIR}/safesave.cpp
  ${CMAKE_CURRENT_LIST_DIR}/downloadfile.h
  ${CMAKE_CURRENT_LIST_DIR}/downloadfile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/httpsocket.h
  ${CMAKE_CURRENT_LIST_DIR}/httpsocket.cpp
)
target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/realseams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/canvas.h
  ${CMAKE_CURRENT_LIST_DIR}/canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popupmenu.h
  ${CMAKE_CURRENT_LIST_DIR}/popupmenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/elidedlabel.h
  ${CMAKE_CURRENT_LIST_DIR}/elidedlabel.cpp
)
