# cmake --install: the program, its resources beside it (the program finds
# them in <prefix>/share/quellspan, relative to <prefix>/bin), and the desktop
# entry and icon, and the library file types (their names for a file manager).
include(GNUInstallDirs)

set(QS_APP_ID org.quellspan.quellspan)
set(QS_DESKTOP_DIR ${CMAKE_CURRENT_SOURCE_DIR}/resources/desktop)

install(TARGETS quellspan RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/resources/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/quellspan
  PATTERN desktop EXCLUDE)
install(FILES ${QS_DESKTOP_DIR}/${QS_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QS_DESKTOP_DIR}/${QS_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QS_DESKTOP_DIR}/${QS_APP_ID}.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
