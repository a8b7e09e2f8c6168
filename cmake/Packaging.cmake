# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh) makes
# tessarine_<version>_<arch>.deb from what `cmake --install` puts, under /usr. The
# libraries it needs are found by dpkg-shlibdeps from the programs themselves.
set(KEEN_PACKAGE_MAINTAINER "The Tessarine developers <maintainers@users.noreply.c-seed-04ed6449.example>"
  CACHE STRING "Maintainer named in the Debian package (Name <address>)")

set(CPACK_PACKAGE_NAME tessarine)
set(CPACK_PACKAGE_VENDOR "The Tessarine developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${KEEN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "level editors for Commander Keen 1-3")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${KEEN_PACKAGE_MAINTAINER})
# Not "games": that section is for the games themselves, installed in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KEEN_PROJECT_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The synopsis is the summary above; this is the long description, one paragraph.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Editors for the levels of the first three Commander Keen episodes. tessarine
is a windowed editor with several levels open at once, tile and sprite
palettes, undo and a play test in DOSBox. vortale is a full-screen editor
driven by the keyboard alone. cklevel creates, checks, converts and renders
level files from the command line, and vortale-dat builds vortale's data file
from a copy of the game.")

# What Debian asks of every package beyond the installed files: the copyright file and
# the changelog under /usr/share/doc/tessarine, and manual pages compressed.
# The changelog's date: SOURCE_DATE_EPOCH when set, so a rebuild gives the same package.
string(TIMESTAMP KEEN_DEBIAN_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(KEEN_DEBIAN_DOC_SOURCE ${CMAKE_CURRENT_LIST_DIR}/debian)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
set(KEEN_DEBIAN_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog)
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/finish-package.cmake.in
               ${CMAKE_BINARY_DIR}/debian/finish-package.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/debian/finish-package.cmake)

include(CPack)
