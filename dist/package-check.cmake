# Read by cpack before it builds a package (CPACK_PROJECT_CONFIG_FILE).
# The .deb names the libraries the game links as its dependencies, which
# dpkg-shlibdeps (dpkg-dev) works out: without it cpack would make a package
# with no dependencies at all, which installs a game that cannot start, so
# none is made. scripts/package.sh installs dpkg-dev and file first.
# Every file's time in the package is the release's (SOURCE_DATE_EPOCH):
# the same commit gives the same bytes.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT DEFINED TALVIX_SHLIBDEPS)
    find_program(TALVIX_SHLIBDEPS dpkg-shlibdeps)
  endif()
  if(NOT TALVIX_SHLIBDEPS OR NOT EXISTS "${TALVIX_SHLIBDEPS}")
    message(FATAL_ERROR "talvix: no dpkg-shlibdeps, so the package's dependencies cannot be known: "
                        "install dpkg-dev (scripts/package.sh does)")
  endif()
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TALVIX_RELEASE_EPOCH}")
  endif()
endif()
