# A Debian package of what `cmake --install` puts in place: the window program, its
# desktop entry, icons, manual page, AppStream metadata, screen-saver hack and its config
# file, with the copyright file and the changelog Debian policy asks for. The headless
# runner, the tests and the benchmarks have no install rules, so they stay out of it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ugnikalnis)
# The project is its own upstream and packages itself: a native version, without a
# Debian revision, whose changelog is changelog.gz.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The ugnikalnis developers <ugnikalnis@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated night picture of an erupting volcano")
# Each line at most 79 columns, so that it stays within 80 with the leading space the
# control file adds.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "A full-screen 640x480 picture in 16 colours, speaking Lithuanian: it asks\n"
  "whether the moon is to be a real one and whether the colours may change,\n"
  "paints a night landscape with a volcano, stars and the moon, and then lets\n"
  "the volcano erupt without end. The keys z and x switch the fire and the smoke.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Stripping leaves the compiler's .comment and the .note sections, which Debian's
# own packages drop; the script removes them from the staged files before packing.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StripUnneededSections.cmake)
set(CPACK_UGNIKALNIS_STRIP ${CMAKE_STRIP})

# The last commit's time, for packaging/PackageTime.cmake; a source tree outside git
# packs at the time of packing, as CPack does by default.
set(CPACK_UGNIKALNIS_SOURCE_DATE_EPOCH "")
find_package(Git QUIET)
if(Git_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE CPACK_UGNIKALNIS_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_status ERROR_QUIET)
  if(NOT git_status EQUAL 0)
    set(CPACK_UGNIKALNIS_SOURCE_DATE_EPOCH "")
  endif()
endif()
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/PackageTime.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps reads the libraries the program links (SDL2, the C++ run-time) and
# declares the packages that provide them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# It brings a hack and a config file for the screen-saver daemon, without needing it.
set(CPACK_DEBIAN_PACKAGE_ENHANCES xscreensaver)
# CPack asks dpkg for the architecture, which answers the build machine's.
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()

include(GNUInstallDirs)
set(UGNIKALNIS_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/ugnikalnis)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${UGNIKALNIS_DOCDIR})
# Debian compresses changelogs at the highest level; -n keeps the name and time out of
# the header, so the same changelog always gives the same file.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog packaging/changelog COPYONLY)
set(UGNIKALNIS_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${UGNIKALNIS_CHANGELOG}
  COMMAND gzip -9 -n -k -f changelog
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/packaging
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(ugnikalnis_changelog ALL DEPENDS ${UGNIKALNIS_CHANGELOG})
install(FILES ${UGNIKALNIS_CHANGELOG} DESTINATION ${UGNIKALNIS_DOCDIR})

include(CPack)
