# Read by cpack twice: before it builds a package (CPACK_PROJECT_CONFIG_FILE)
# and after, before the package leaves cpack's own folder
# (CPACK_POST_BUILD_SCRIPTS). The .deb names the libraries the game links as
# its dependencies, which dpkg-shlibdeps (dpkg-dev) works out; a package with
# no dependencies at all installs a game that cannot start, so none is made:
# before, when there is no dpkg-shlibdeps that runs; after, when the package
# came out without a Depends field all the same (the field left out, the
# tool giving nothing). scripts/package.sh installs dpkg-dev and file first.
# Every file's time in the package is the release's (SOURCE_DATE_EPOCH):
# the same commit gives the same bytes.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

if(NOT DEFINED CPACK_PACKAGE_FILES)
  # The very dpkg-shlibdeps cpack will run (cpack keeps SHLIBDEPS_EXECUTABLE
  # once it is set), and it must run: a file that is there but cannot run,
  # or none at all, and cpack would go on without dependencies.
  if(POLICY CMP0109)
    cmake_policy(PUSH)
    cmake_policy(SET CMP0109 NEW)  # only a file we may run
    find_program(SHLIBDEPS_EXECUTABLE dpkg-shlibdeps)
    cmake_policy(POP)
  else()
    find_program(SHLIBDEPS_EXECUTABLE dpkg-shlibdeps)
  endif()
  set(runs "not found")
  if(SHLIBDEPS_EXECUTABLE)
    execute_process(COMMAND "${SHLIBDEPS_EXECUTABLE}" --version RESULT_VARIABLE runs OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(NOT runs STREQUAL "0")
    message(FATAL_ERROR "talvix: no dpkg-shlibdeps that runs ('${SHLIBDEPS_EXECUTABLE}': ${runs}), so the "
                        "package's dependencies cannot be known; no package made: install dpkg-dev (scripts/package.sh does)")
  endif()
  if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    set(ENV{SOURCE_DATE_EPOCH} "${CPACK_TALVIX_RELEASE_EPOCH}")
  endif()
else()
  foreach(package IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND dpkg-deb --field "${package}" Depends RESULT_VARIABLE read
                    OUTPUT_VARIABLE depends ERROR_VARIABLE why OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT read STREQUAL "0" OR depends STREQUAL "")
      file(REMOVE "${package}")
      if(NOT read STREQUAL "0")
        set(why "dpkg-deb cannot read its Depends field: ${read} ${why}")
      else()
        set(why "it came out with no Depends field")
      endif()
      message(FATAL_ERROR "talvix: no package made: ${why}")
    endif()
  endforeach()
endif()
