# Installation as a desktop application (programs, desktop entry, icons,
# AppStream metainfo, manual pages) and the Debian package built by CPack:
#   cmake --build build --target package
# The freedesktop files are for Linux desktops only.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()
include(GNUInstallDirs)

set(KALVO_APP_ID org.kalvo.KeywordCombinator)
# Who ships the package and where it lives. The defaults sit under the
# reserved .example domain, so no real site or mailbox is named until a
# distributor sets its own (-DKALVO_HOMEPAGE=... -DKALVO_MAINTAINER=...).
set(KALVO_HOMEPAGE "https://kalvo.example/" CACHE STRING "Web address named by the package and its metainfo (ends with /)")
set(KALVO_MAINTAINER "Kalvo 개발팀 <packages@kalvo.example>" CACHE STRING "Maintainer named by the Debian package")
# The date of the release named by the project version; change them together.
set(KALVO_RELEASE_DATE 2026-12-16)
set(KALVO_RELEASE_DATE_RFC2822 "Wed, 16 Dec 2026 00:00:00 +0000")
string(SUBSTRING ${KALVO_RELEASE_DATE} 0 4 KALVO_COPYRIGHT_YEAR)

set(KALVO_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(KALVO_GENERATED_DIR ${CMAKE_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ---------------------------------------------------------------------------
# Files made at build time: manual pages and the changelog compressed as
# Debian wants them, the metainfo with this version.
set(KALVO_MAN_PAGES kalvo-combine.1)
if(KALVO_BUILD_GUI)
  list(APPEND KALVO_MAN_PAGES kalvo.1)
endif()
set(KALVO_COMPRESSED_DOCS)
foreach(doc ${KALVO_MAN_PAGES} changelog)
  configure_file(${KALVO_PACKAGING_DIR}/${doc}.in ${KALVO_GENERATED_DIR}/${doc} @ONLY)
  add_custom_command(OUTPUT ${KALVO_GENERATED_DIR}/${doc}.gz
    COMMAND gzip -9 -n -k -f ${KALVO_GENERATED_DIR}/${doc}
    DEPENDS ${KALVO_GENERATED_DIR}/${doc}
    COMMENT "Compressing ${doc}" VERBATIM)
  list(APPEND KALVO_COMPRESSED_DOCS ${KALVO_GENERATED_DIR}/${doc}.gz)
endforeach()
configure_file(${KALVO_PACKAGING_DIR}/copyright.in ${KALVO_GENERATED_DIR}/copyright @ONLY)
set(KALVO_METAINFO ${KALVO_GENERATED_DIR}/${KALVO_APP_ID}.metainfo.xml)
configure_file(${KALVO_PACKAGING_DIR}/${KALVO_APP_ID}.metainfo.xml.in ${KALVO_METAINFO} @ONLY)
set(KALVO_DESKTOP_ENTRY ${KALVO_PACKAGING_DIR}/${KALVO_APP_ID}.desktop)

# The icon files, drawn by the window icon's own code at each size.
set(KALVO_ICON_SIZES 16 24 32 48 64 128 256 512)
set(KALVO_ICON_DIR ${KALVO_GENERATED_DIR}/icons)
set(KALVO_ICON_FILES ${KALVO_ICON_DIR}/hicolor/scalable/apps/${KALVO_APP_ID}.svg)
foreach(size ${KALVO_ICON_SIZES})
  list(APPEND KALVO_ICON_FILES ${KALVO_ICON_DIR}/hicolor/${size}x${size}/apps/${KALVO_APP_ID}.png)
endforeach()
if(KALVO_BUILD_GUI)
  add_executable(kalvo-icon-files ${KALVO_PACKAGING_DIR}/icon_files.cpp ${CMAKE_SOURCE_DIR}/src/app/window_icon.cpp)
  target_include_directories(kalvo-icon-files PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(kalvo-icon-files PRIVATE stb)
  add_custom_command(OUTPUT ${KALVO_ICON_FILES}
    COMMAND kalvo-icon-files ${KALVO_ICON_DIR} ${KALVO_APP_ID} ${KALVO_ICON_SIZES}
    DEPENDS kalvo-icon-files
    COMMENT "Drawing the icon files" VERBATIM)
  add_custom_target(kalvo_icon_files ALL DEPENDS ${KALVO_ICON_FILES})
endif()
add_custom_target(kalvo_compressed_docs ALL DEPENDS ${KALVO_COMPRESSED_DOCS})

# ---------------------------------------------------------------------------
install(TARGETS kalvo-combine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
foreach(page ${KALVO_MAN_PAGES})
  install(FILES ${KALVO_GENERATED_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${KALVO_GENERATED_DIR}/copyright ${KALVO_GENERATED_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(KALVO_BUILD_GUI)
  install(TARGETS kalvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${KALVO_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KALVO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(DIRECTORY ${KALVO_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# ---------------------------------------------------------------------------
# The Debian package: kalvo_<version>_<arch>.deb in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalvo)
set(CPACK_PACKAGE_VENDOR Kalvo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KALVO_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KALVO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KALVO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The spreadsheet libraries both programs link (shlibdeps finds them too;
# named here so the package states them even where it cannot).
set(KALVO_SPREADSHEET_RUNTIME "libxlsxwriter4, libminizip1, libexpat1")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "keyword combination tool for marketers (Korean interface)
Kalvo builds keyword lists for search advertising, search-engine
optimisation, product names and prompt variants: keywords typed into
numbered groups are combined by patterns into every combination, with a
separator, prefix and suffix, duplicate removal, filters, a length range
and sorting. Columns pasted or imported from spreadsheets (CSV, TSV,
XLSX) fill several groups at once. The list is copied to the clipboard or
saved as a TXT, CSV or XLSX file. The package holds the window program (kalvo) and a command-line tool
that runs saved workspace files (kalvo-combine).")
if(KALVO_BUILD_GUI)
  # The fonts the window looks up through fontconfig (Korean text, symbols
  # and the button emoji) and the libGL that SDL loads at run time; the
  # OpenGL drivers, and the programs it starts for file dialogs, large
  # clipboard transfers and the web link.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-nanum | fonts-noto-cjk | fonts-unfonts-core, fonts-dejavu-core, fonts-symbola, libgl1, ${KALVO_SPREADSHEET_RUNTIME}")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, zenity | kdialog, xclip, xdg-utils")
endif()
include(CPack)

# ---------------------------------------------------------------------------
# The desktop files are checked by the validators desktops use; the
# command-line tool's help against its manual page.
add_test(NAME install.desktop_entry COMMAND desktop-file-validate ${KALVO_DESKTOP_ENTRY})
add_test(NAME install.metainfo COMMAND appstreamcli validate --no-net ${KALVO_METAINFO})
add_test(NAME install.help_matches_manual
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/help_matches_manual.sh
          $<TARGET_FILE:kalvo-combine> ${KALVO_GENERATED_DIR}/kalvo-combine.1 ${PROJECT_VERSION})
set_tests_properties(install.desktop_entry install.metainfo install.help_matches_manual PROPERTIES LABELS quick)
if(KALVO_BUILD_GUI)
  add_test(NAME install.icon_files
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/icon_files.sh ${KALVO_ICON_DIR} ${KALVO_APP_ID} ${KALVO_ICON_SIZES})
  set_tests_properties(install.icon_files PROPERTIES LABELS quick)
endif()
