# Run while installing (install(CODE) in the root CMakeLists.txt): writes the
# launcher with Exec= naming the executable as installed,
# CMAKE_INSTALL_PREFIX/TALVIX_BIN_INSTALL_DIR/talvix (the prefix without
# DESTDIR, so the package's launcher names /usr/games/talvix).
#   TALVIX_LAUNCHER_IN   the launcher template (@TALVIX_EXEC@)
#   TALVIX_LAUNCHER_OUT  the launcher to install
set(TALVIX_EXEC "${CMAKE_INSTALL_PREFIX}/${TALVIX_BIN_INSTALL_DIR}/talvix")
# The desktop entry's Exec key: a path with a blank goes in double quotes; the
# characters that would need escaping inside them are refused.
foreach(refused "\"" "`" "$" "\\" "%")
  string(FIND "${TALVIX_EXEC}" "${refused}" at)
  if(at GREATER -1)
    message(FATAL_ERROR "Talvix: the launcher cannot name ${TALVIX_EXEC}: choose a prefix without ${refused}")
  endif()
endforeach()
if(TALVIX_EXEC MATCHES "[ \t]")
  set(TALVIX_EXEC "\"${TALVIX_EXEC}\"")
endif()
configure_file("${TALVIX_LAUNCHER_IN}" "${TALVIX_LAUNCHER_OUT}" @ONLY)
