# The Debian package: `cpack -G DEB` in the build tree (after building) makes
# veltdemo_VERSION_ARCH.deb with the programs, the window scripts, the manual
# pages, the desktop entry, the icon and the documents, installed under /usr.
# The libraries it needs are found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltdemo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "veltdemo developers <veltdemo@example.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-running demonstration of a graphical programming environment")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "veltdemo re-creates a DOS demonstration of an environment in which programs
are drawn as diagrams of cell symbols and turned into Pascal, on a stand-in
EGA PC: explanation windows with animated effects and tones, mock-ups of the
environment's screens and a mouse pointer that moves by itself.

It plays in a window with sound, or headless in virtual time, where it can
trace, snap and record the tour. wincomp compiles, checks and draws its window
scripts.")
# Directories and files as Debian has them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
