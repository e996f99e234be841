# Installs the build into PREFIX and checks the installed layout.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(expected
  bin/Quellspan
  share/applications/org.quellspan.quellspan.desktop
  share/icons/hicolor/scalable/apps/org.quellspan.quellspan.svg
  share/mime/packages/org.quellspan.quellspan.xml)
# Every resource (library folder, pictures, Help) lands in share/quellspan.
file(GLOB_RECURSE resources RELATIVE ${SOURCE_DIR}/resources ${SOURCE_DIR}/resources/*)
foreach(r IN LISTS resources)
  if(NOT r MATCHES "^desktop/")
    list(APPEND expected "share/quellspan/${r}")
  endif()
endforeach()
foreach(f IN LISTS expected)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/quellspan/desktop)
  message(FATAL_ERROR "the desktop files belong in share/applications, not with the resources")
endif()
file(STRINGS ${PREFIX}/share/mime/packages/org.quellspan.quellspan.xml mime)
foreach(glob "*.qs5" "*.qs1")
  string(FIND "${mime}" "pattern=\"${glob}\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "file type ${glob} missing")
  endif()
endforeach()
# The program takes no command line: the desktop entry passes it no file, and
# offers it as the opener of no file type (it would ignore the file).
file(STRINGS ${PREFIX}/share/applications/org.quellspan.quellspan.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=Quellspan")
  message(FATAL_ERROR "the desktop entry must start the program without arguments: ${exec}")
endif()
file(STRINGS ${PREFIX}/share/applications/org.quellspan.quellspan.desktop opens REGEX "^MimeType[ \t]*=")
if(opens)
  message(FATAL_ERROR "the desktop entry must open no file type: ${opens}")
endif()
