target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/commandqueue.h
  ${CMAKE_CURRENT_LIST_DIR}/commandqueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/updaterecords.h
  ${CMAKE_CURRENT_LIST_DIR}/updatesettings.h
  ${CMAKE_CURRENT_LIST_DIR}/updatesettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xmlutilities.h
  ${CMAKE_CURRENT_LIST_DIR}/xmlutilities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xmlwellformed.h
  ${CMAKE_CURRENT_LIST_DIR}/xmlwellformed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/updatelist.h
  ${CMAKE_CURRENT_LIST_DIR}/updatelist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/downloadrules.h
  ${CMAKE_CURRENT_LIST_DIR}/downloadrules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progressthrottle.h
  ${CMAKE_CURRENT_LIST_DIR}/progressthrottle.cpp
)

# The update server's root is fixed at build time: https, a host and an
# optional port, nothing after it.
set(QS_UPDATE_SERVER "https://updates.quellspan.example" CACHE STRING
    "Root of the update server (https://host or https://host:port, no path)")
if(NOT QS_UPDATE_SERVER MATCHES "^https://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?$"
   AND NOT QS_UPDATE_SERVER MATCHES "^https://\\[[0-9A-Fa-f:.]+\\](:[0-9]+)?$")
  message(FATAL_ERROR "QS_UPDATE_SERVER must be https://host or https://host:port with no path, not '${QS_UPDATE_SERVER}'")
endif()
target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/updateserver.h
  ${CMAKE_CURRENT_LIST_DIR}/updateserver.cpp
)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/updateserver.cpp PROPERTIES
  COMPILE_DEFINITIONS "QS_UPDATE_SERVER=\"${QS_UPDATE_SERVER}\"")
target_sources(qs_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/progresstext.h
  ${CMAKE_CURRENT_LIST_DIR}/progresstext.cpp
)
target_sources(qs_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ftprogresswnd.h
  ${CMAKE_CURRENT_LIST_DIR}/ftprogresswnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/versioncheckingclass.h
  ${CMAKE_CURRENT_LIST_DIR}/versioncheckingclass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/updatecheck.h
  ${CMAKE_CURRENT_LIST_DIR}/updatecheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/versioncheckwnd.h
  ${CMAKE_CURRENT_LIST_DIR}/versioncheckwnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/updatesavailwnd.h
  ${CMAKE_CURRENT_LIST_DIR}/updatesavailwnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/download.h
  ${CMAKE_CURRENT_LIST_DIR}/download.cpp
)
