# Installing like a Linux desktop application: the program and lirma-cli in bin, the desktop
# entry and its icon where the desktop finds them, and the marker that tells an installed copy
# to keep its program folder in the user's data directory.
include(GNUInstallDirs)

if(TARGET lirma)
  install(TARGETS lirma RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET lirma-cli)
  install(TARGETS lirma-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lirma.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lirma.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The program looks for ../share/lirma/installed beside its executable.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/installed DESTINATION ${CMAKE_INSTALL_DATADIR}/lirma)
