# Read by CPack before it packs: the package's files and archives carry the time of the
# commit they were built from, as Debian's builders set SOURCE_DATE_EPOCH, so that two
# builds of one commit give the same bytes. A time the caller sets is kept.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT CPACK_UGNIKALNIS_SOURCE_DATE_EPOCH STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_UGNIKALNIS_SOURCE_DATE_EPOCH}")
endif()
