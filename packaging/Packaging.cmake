# A Debian package of what `cmake --install` puts in place: the window program, its
# desktop entry, icons and manual page. The headless runner, the tests and the
# benchmarks have no install rules, so they stay out of it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ugnikalnis)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The ugnikalnis developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated night picture of an erupting volcano")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A full-screen 640x480 picture in 16 colours, speaking Lithuanian: it asks whether\n"
  "the moon is to be a real one and whether the colours may change, paints a night\n"
  "landscape with a volcano, stars and the moon, and then lets the volcano erupt\n"
  "without end. The keys z and x switch the fire and the smoke.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the libraries the program links (SDL2, the C++ run-time) and
# declares the packages that provide them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
