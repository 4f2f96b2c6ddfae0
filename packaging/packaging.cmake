# Installation as a Linux desktop program and its Debian package (make package). Included at the end of the
# top CMakeLists.txt, so that every program target exists here.
include(GNUInstallDirs)

set(KT_APP_ID "com.tarvelin.kt3650" CACHE STRING "AppStream component id of the program")
set(KT_SCREENSHOT_URL "https://tarvelin.com/kt3650/docs/mainwindow.png"
    CACHE STRING "Web address of docs/mainwindow.png, the screenshot the software centres show")
set(KT_PACKAGE_MAINTAINER "KT3650 maintainers <kt3650@tarvelin.com>"
    CACHE STRING "Maintainer of the Debian package, \"Name <address>\"")

set(kt_pkg_src ${CMAKE_CURRENT_LIST_DIR})
# Generated files stay out of ${CMAKE_BINARY_DIR}/share: build/bin/kt3650 must not look installed.
set(kt_pkg_out ${CMAKE_BINARY_DIR}/packaging)
set(kt_docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/kt3650)
file(MAKE_DIRECTORY ${kt_pkg_out})

install(TARGETS kt3650-sim kt3650ctl kt3650d RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The collector service's unit and its user (made by the package's postinst).
install(FILES ${kt_pkg_src}/kt3650d.service DESTINATION lib/systemd/system)
install(FILES ${kt_pkg_src}/kt3650d.sysusers DESTINATION lib/sysusers.d RENAME kt3650d.conf)
# The window program, its desktop entry, metadata and icons: with the desktop only.
set(kt_programs kt3650-sim kt3650ctl kt3650d)
if(TARGET kt3650)
    install(TARGETS kt3650 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    list(APPEND kt_programs kt3650)
    install(FILES ${kt_pkg_src}/kt3650.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
    configure_file(${kt_pkg_src}/kt3650.metainfo.xml.in ${kt_pkg_out}/${KT_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${kt_pkg_out}/${KT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
    install(FILES ${kt_pkg_src}/kt3650.svg DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
    # The 256 px icon is drawn from the SVG at build time.
    find_program(KT_RSVG_CONVERT rsvg-convert)
endif()
if(TARGET kt3650 AND KT_RSVG_CONVERT)
    add_custom_command(OUTPUT ${kt_pkg_out}/kt3650.png
        COMMAND ${KT_RSVG_CONVERT} -w 256 -h 256 -o ${kt_pkg_out}/kt3650.png ${kt_pkg_src}/kt3650.svg
        DEPENDS ${kt_pkg_src}/kt3650.svg
        COMMENT "Drawing the 256 px icon")
    add_custom_target(kt3650-icon ALL DEPENDS ${kt_pkg_out}/kt3650.png)
    install(FILES ${kt_pkg_out}/kt3650.png DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/256x256/apps)
elseif(TARGET kt3650)
    message(WARNING "rsvg-convert (librsvg2-bin) not found: the 256 px icon is not built or installed")
endif()

# The documentation: the README, the copyright, the changelog and the manual pages, the last two compressed
# reproducibly (no name, no time stamp) as Debian wants them.
set(KT_PACKAGE_VERSION ${PROJECT_VERSION}-1)
configure_file(${kt_pkg_src}/changelog.Debian.in ${kt_pkg_out}/changelog.Debian @ONLY)
set(kt_compressed)
set(kt_manpages)
foreach(kt_program ${kt_programs})
    list(APPEND kt_manpages ${kt_pkg_out}/${kt_program}.1.gz)
endforeach()
list(TRANSFORM kt_programs APPEND .1 OUTPUT_VARIABLE kt_manpage_sources)
foreach(kt_doc changelog.Debian ${kt_manpage_sources})
    if(EXISTS ${kt_pkg_src}/${kt_doc})
        set(kt_doc_source ${kt_pkg_src}/${kt_doc})
    else()
        set(kt_doc_source ${kt_pkg_out}/${kt_doc})
    endif()
    add_custom_command(OUTPUT ${kt_pkg_out}/${kt_doc}.gz
        COMMAND gzip -9 -n -c ${kt_doc_source} > ${kt_pkg_out}/${kt_doc}.gz
        DEPENDS ${kt_doc_source}
        VERBATIM)
    list(APPEND kt_compressed ${kt_pkg_out}/${kt_doc}.gz)
endforeach()
add_custom_target(kt3650-docs ALL DEPENDS ${kt_compressed})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${kt_pkg_src}/copyright ${kt_pkg_out}/changelog.Debian.gz
    DESTINATION ${kt_docdir})
install(FILES ${kt_manpages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian package: its dependencies come from the shared libraries the programs link, plus what they
# load at run time (the Qt SQL drivers of the archive) and the fonts of the Chinese captions.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kt3650)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarvelin")
set(CPACK_PACKAGE_CONTACT ${KT_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion program of the KT3650 temperature and humidity recorder")
set(CPACK_PACKAGE_DESCRIPTION
    "The KT3650 is a two-channel temperature and humidity recorder that keeps\n"
    "timestamped records and answers Modbus RTU on a serial line. With this\n"
    "program an operator reads the live values of both channels, reads and sets\n"
    "the recorder's clock and recording interval, downloads the stored records,\n"
    "decodes them and exports them to a spreadsheet.\n"
    ".\n"
    "The package also holds kt3650-sim, a simulated recorder on a pseudo-terminal.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, fonts-wqy-microhei")
# kt3650ctl verify-report reads a report's text with pdftotext.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "poppler-utils")
# The collector service's user is made when the package is configured.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${kt_pkg_src}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The collector service's user is made when the package is configured.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${kt_pkg_src}/debian/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
