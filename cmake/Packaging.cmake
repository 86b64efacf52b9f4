# The installed layout and the Debian package (scripts/package).
#
#   bin/                      tovrane, tovrane-cli
#   share/tovrane/            System.vlb, Export.dat, IS-*.rtf (found from
#                             bin/ as ../share/tovrane/), examples/Sample.ppr,
#                             examples/StreetNetwork.xml
#   share/applications/       the desktop entry, share/metainfo/ its AppStream
#                             description, share/mime/packages/ the project
#                             file type, share/icons/hicolor/ the icons
#   share/doc/tovrane/        copyright, changelog, the user guide
#   share/man/man1/           the manual pages
include(GNUInstallDirs)

set(TOVRANE_APP_ID com.qora.tovrane)
set(TOVRANE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/tovrane)
set(TOVRANE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/tovrane)

install(TARGETS tovrane tovrane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/System.vlb resources/Export.dat DESTINATION ${TOVRANE_DATA_DIR})
foreach(support U H1 H2 HS1 HS2 HS3)
  install(FILES resources/IS-${support}.rtf DESTINATION ${TOVRANE_DATA_DIR})
endforeach()
install(FILES resources/examples/Sample.ppr resources/examples/StreetNetwork.xml DESTINATION ${TOVRANE_DATA_DIR}/examples)

install(FILES packaging/${TOVRANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${TOVRANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/${TOVRANE_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME ${TOVRANE_APP_ID}.xml)
foreach(size 16 32 48 64 128 256)
  install(FILES resources/pictures/app/tovrane-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${TOVRANE_APP_ID}.png)
endforeach()
install(FILES resources/pictures/src/app/tovrane.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${TOVRANE_APP_ID}.svg)

# Debian wants the changelog and the manual pages compressed, reproducibly.
set(TOVRANE_COMPRESSED)
foreach(file changelog tovrane.1 tovrane-cli.1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/${file} > ${CMAKE_BINARY_DIR}/packaging/${file}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${file}
    VERBATIM)
  list(APPEND TOVRANE_COMPRESSED ${CMAKE_BINARY_DIR}/packaging/${file}.gz)
endforeach()
add_custom_target(tovrane_packaging_files ALL DEPENDS ${TOVRANE_COMPRESSED})
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${TOVRANE_DOC_DIR})
# The user guide with the pictures it shows, and the sources of the vehicle
# library it points to.
install(FILES docs/user-guide.md docs/vehicle-library.md DESTINATION ${TOVRANE_DOC_DIR})
install(DIRECTORY docs/walkthrough DESTINATION ${TOVRANE_DOC_DIR})
foreach(picture fill-height-table graph-dialog library-vehicle library settings-earth)
  install(FILES docs/screenshots/${picture}.png DESTINATION ${TOVRANE_DOC_DIR}/screenshots)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/packaging/tovrane.1.gz ${CMAKE_BINARY_DIR}/packaging/tovrane-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovrane)
set(CPACK_PACKAGE_VENDOR QORA)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "QORA <support@qora.com.au>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design of buried concrete pipelines to AS/NZS 3725:2007")
# The synopsis is the summary above; CPack indents the long description and
# turns its empty line into a paragraph break.
set(CPACK_PACKAGE_DESCRIPTION
  "Tovrane keeps projects of named pipeline designs. For each design it computes
the earth load by Marston's theory, the live loads of road, rail and
construction vehicles spread through the fill, internal water and pressure,
forms the load cases and selects the minimum pipe load class for the bedding
support chosen. It finds the fill heights over which construction vehicles may
cross, keeps a vehicle library, and documents each design as printed sheets
and PDF, a DXF drawing, an RTF installation specification and a PNG image.

The package holds the desktop application tovrane and the command-line tool
tovrane-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://qora.com.au/tovrane")
# The libraries actually linked, found by dpkg-shlibdeps; the fonts the
# drawings and sheets are made with (Arial is matched by Liberation Sans),
# which no library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
