# `cmake --install build --prefix PREFIX` lays the game out as a desktop program: the binary in
# bin/, the content in share/lastcall/content (where the binary looks for it, beside ../share),
# the desktop entry, its icon and the AppStream metadata where desktops and software centres
# read them.
include(GNUInstallDirs)
set(LC_APP_ID org.lastcall.LastCall)
install(TARGETS lastcall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/lastcall/content)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${LC_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${LC_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${LC_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
