# The Debian package: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME tonnel)
set(CPACK_PACKAGE_VENDOR "Plexido Software Developpement")
set(CPACK_PACKAGE_CONTACT "Plexido Software Developpement <support@plexido.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gestion d'une cave à vin privée")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvane Tonnel à vin tient une cave à vin privée : les vins et leurs lignes de bouteilles, "
    "les producteurs et les fournisseurs, la géographie, les places de la cave, les entrées et "
    "les sorties, les alarmes, les recherches, les statistiques, les exportations, les rapports "
    "et les sauvegardes. Plusieurs caves indépendantes tiennent dans un seul fichier de base de "
    "données. L'interface est en français. tonnel-cli fait le même travail en ligne de commande.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TONNEL_WEB_ADDRESS})
# The libraries the programs link come from dpkg-shlibdeps; what they open
# at run time it cannot see: Qt's SQLite driver, the archive library of the
# backups, libcrypto of their digests and the passwords, and libcurl of the
# e-mail (opened on first use), Qt's French texts and the reports' fonts.
# The xcb platform and the JPEG, GIF and ICO readers are in libqt6gui6, which
# the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libgcab-1.0-0, libssl3, libcurl4, qt6-translations-l10n, fonts-dejavu-core, fonts-dejavu-extra")
# ODBC mode (db.ini's Provider=ODBC), opening the manual and web pages in a
# browser, scanning pictures (SANE, opened on first use), and a faster
# restore: libisal2's inflater, opened on first use, zlib's without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libqt6sql6-odbc, libsqliteodbc, libodbcinst2, xdg-utils, libsane1, libisal2")

# Every Debian package names its licence in its documentation folder.
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_BINARY_DIR}/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tonnel)

include(CPack)
