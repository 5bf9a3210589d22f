# Installation into a standard prefix and the Debian package.
include(GNUInstallDirs)

set(BRINDLET_DATA_DIR ${CMAKE_INSTALL_DATADIR}/brindlet)

install(TARGETS brindlet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET brindlet-syncd)
  install(TARGETS brindlet-syncd RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The server as a system service (installed, not enabled), its own user
  # and its data folder under /var/lib.
  # ExecStart needs the absolute path, known only when installing (--prefix,
  # or /usr for the package).
  install(CODE "
    set(BRINDLET_BIN_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    set(BRINDLET_DOC_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/doc/brindlet\")
    configure_file(\"${CMAKE_SOURCE_DIR}/packaging/brindlet-syncd.service.in\"
                   \"${CMAKE_BINARY_DIR}/packaging/brindlet-syncd.service\" @ONLY)")
  install(FILES ${CMAKE_BINARY_DIR}/packaging/brindlet-syncd.service DESTINATION lib/systemd/system)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/brindlet-syncd.sysusers
          DESTINATION lib/sysusers.d RENAME brindlet-syncd.conf)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/brindlet-syncd.tmpfiles
          DESTINATION lib/tmpfiles.d RENAME brindlet-syncd.conf)
  install(FILES ${CMAKE_SOURCE_DIR}/tools/syncd/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brindlet
          RENAME README.syncd.md)
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/packaging/postinst)
endif()

# Run-time files, exactly as the build lays them out beside the executable.
install(DIRECTORY ${BRINDLET_RUNTIME_DIR}/art ${BRINDLET_RUNTIME_DIR}/help ${BRINDLET_RUNTIME_DIR}/language
        DESTINATION ${BRINDLET_DATA_DIR})

install(FILES ${CMAKE_SOURCE_DIR}/packaging/brindlet.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Lets a file manager know notepads (*.dry, SQLite inside) and open them with the program.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/brindlet-notepad.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/example.brindlet.Brindlet.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/art/brindlet.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindlet)
set(CPACK_PACKAGE_VENDOR "Brindlet developers")
set(CPACK_PACKAGE_CONTACT "Brindlet developers <hello@brindlet.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plain-text notes in a notepad file, synchronised on request")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.brindlet.example")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
