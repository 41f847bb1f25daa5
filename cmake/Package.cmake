# The Debian package (cpack -G DEB, or scripts/package.sh): zelvora_<version>_amd64.deb in the
# games section. Library dependencies come from dpkg-shlibdeps; the fonts and the OpenGL
# libraries that libepoxy opens at run time (which shlibdeps cannot see) are named here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zelvora developers")
set(CPACK_PACKAGE_CONTACT "The Zelvora developers <zelvora@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D car-parking game")
set(CPACK_PACKAGE_DESCRIPTION "Zelvora is a single-player 3D car-parking game: drive cars through traffic into parking bays, work a car lifter, drive a lifter truck through a storm, dress five cars in a garage and spin a reward wheel.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/zelvora/zelvora)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1 | libgles2, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
