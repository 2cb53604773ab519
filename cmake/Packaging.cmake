# `cpack -G DEB` in a build directory makes acetool_VERSION_ARCH.deb: the acetool install
# component alone (the program and its manual page), with the libraries it links as dependencies.

set(CPACK_PACKAGE_NAME acetool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "list, test, extract and create ACE archives")
set(CPACK_PACKAGE_CONTACT "KUV installer developers")
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL acetool)
set(CPACK_DEBIAN_ACETOOL_PACKAGE_NAME acetool)
set(CPACK_DEBIAN_ACETOOL_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "acetool reads ACE 1.0 and 2.0 archives, solid ones, multi-volume sets and
self-extractors, and writes them, in one file or split into volumes.")
# The program without its debugging symbols.
set(CPACK_STRIP_FILES ON)
include(CPack)
