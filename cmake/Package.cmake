# The Debian package a shop installs (`make package`, or cpack -G DEB in the build
# folder): both programs in lib/korvex, started as korvex-cs and korvex-pos, the
# document and label templates in share/korvex, desktop entries with icons, manual
# pages, and the run-time dependencies: the libraries the programs link (found by
# dpkg-shlibdeps) and what they load or start by name (the PostgreSQL server and
# tools, Qt's SQL drivers and Chinese texts, the fonts).
include(GNUInstallDirs)
set(KORVEX_INSTALL_LIBDIR "${CMAKE_INSTALL_LIBDIR}/korvex")
set(KORVEX_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/korvex")
# Debian puts private programs in /usr/lib/<package>, without the multiarch folder.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(KORVEX_INSTALL_LIBDIR "lib/korvex")
endif()
file(RELATIVE_PATH KORVEX_RELATIVE_DATA_DIR "${CMAKE_INSTALL_PREFIX}/${KORVEX_INSTALL_LIBDIR}"
     "${CMAKE_INSTALL_PREFIX}/${KORVEX_INSTALL_DATADIR}")
target_compile_definitions(korvex_core_base PRIVATE KORVEX_RELATIVE_DATA_DIR="${KORVEX_RELATIVE_DATA_DIR}")

set(KORVEX_PROGRAMS Korvex_CS)
if(TARGET KVCs_POS)
  list(APPEND KORVEX_PROGRAMS KVCs_POS)
endif()
install(TARGETS ${KORVEX_PROGRAMS} RUNTIME DESTINATION ${KORVEX_INSTALL_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/report ${CMAKE_SOURCE_DIR}/BarCode DESTINATION ${KORVEX_INSTALL_DATADIR})
# The names on the search path, as links to the programs (the programs find their
# templates from where they really are).
foreach(pair "korvex-cs;Korvex_CS" "korvex-pos;KVCs_POS")
  list(GET pair 0 link)
  list(GET pair 1 program)
  if(TARGET ${program})
    file(RELATIVE_PATH target "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
         "${CMAKE_INSTALL_PREFIX}/${KORVEX_INSTALL_LIBDIR}/${program}")
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
    file(CREATE_LINK ${target} ${CMAKE_BINARY_DIR}/packaging/${link} SYMBOLIC)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${link} DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/${link}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/${link}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    # manual pages go compressed, as Debian wants them
    set(page ${CMAKE_BINARY_DIR}/packaging/${link}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/${link}.1 > ${page}
      DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${link}.1 VERBATIM)
    list(APPEND KORVEX_MAN_PAGES ${page})
    install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()
add_custom_target(korvex_man_pages ALL DEPENDS ${KORVEX_MAN_PAGES})
set(doc ${CMAKE_INSTALL_DATADIR}/doc/korvex)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${doc})
set(changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(korvex_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvex)
set(CPACK_PACKAGE_VERSION ${KORVEX_VERSION})
set(CPACK_PACKAGE_CONTACT "Korvex developers <korvex@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "purchase, sales and stock system for retail shops")
# (CPack puts the summary first and indents each line of this text)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Korvex is a purchase, sales and stock system for retail shops and small
chains, in Simplified Chinese: the back office (进销存管理) and the counter
program (前台收银), on one PostgreSQL database per account set.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Loaded or started by name, so dpkg-shlibdeps cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "postgresql (>= 15), postgresql-client (>= 15), libqt6sql6-psql, libqt6sql6-sqlite, libqt6svg6, qt6-translations-l10n, fonts-noto-cjk, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups")
include(CPack)
